#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A folder of the test's own under the system's temporary folder, made by mkdtemp (so no two runs,
// in this process or another, ever share one) and removed with everything in it when the object
// dies. Every test that writes a file writes it below one of these.
class TempDir {
 public:
  // The folder is named "fishtable-<tag>-XXXXXX"; the tag only helps a reader of /tmp.
  explicit TempDir(std::string_view tag = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // The path as text, for command lines.
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
