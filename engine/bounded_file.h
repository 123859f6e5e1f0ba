#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The one way the program reads a whole file it is given (the preferences, the settings, the
// server configuration, an input script): never more than a bound, so that an outsized file is
// refused with a clear message before it takes the memory and the time of its size. Only a
// regular file is read; a folder, a pipe or a device is refused without waiting on it.
class BoundedFile {
 public:
  enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };

  struct Result {
    Status status = Status::Unreadable;
    // The whole file, when it was read.
    std::string text;
    // Otherwise why not, as words that follow the file's name: "does not exist", "is not a
    // regular file", "is larger than 1 MiB (N bytes)", "cannot be read (reason)".
    std::string problem;

    explicit operator bool() const { return status == Status::Read; }
  };

  // Reads `file` whole when it holds at most `maxBytes` bytes (checked before reading, and again
  // while reading, for a file that grows meanwhile).
  static Result Read(const std::filesystem::path& file, std::uintmax_t maxBytes);

  // A size as people read it: "512 bytes", "64 KiB", "1 MiB", "1.5 MiB".
  static std::string SizeText(std::uintmax_t bytes);
};

}  // namespace engine
