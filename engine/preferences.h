#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The device's key-value store of int, float and string values. A file-backed store keeps all
// of them in one file, a JSON object mapping each key to a number or a string, and saves the
// whole file on every write. An int reads back as an int and a float as a float; a key holds
// one kind at a time, and reading it as another kind gives the fallback. Main thread only.
class Preferences {
 public:
  // A store in memory only: writes never touch a file and Save() always succeeds.
  Preferences();
  // A store backed by `file`, loaded now if the file exists. A file that is not such an object
  // (unreadable, larger than kMaxFileBytes, garbage, truncated, wrong value types) is renamed
  // aside to "<file>.damaged" (or "<file>.damaged-N" when that name is taken), a one-line warning
  // names both paths and the store starts empty. If it cannot be moved aside, the store refuses to save so that the
  // damaged file is never overwritten. Temporary files that an interrupted save left beside the
  // file ("<file>.tmp-XXXXXX") are removed first: the caller makes sure that no other process
  // uses the file at the same time (see FolderLock).
  explicit Preferences(std::filesystem::path file);

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  Preferences(Preferences&&) = default;
  Preferences& operator=(Preferences&&) = default;

  bool HasKey(std::string_view key) const;
  // The stored value of that kind; `fallback` when the key is missing or holds another kind.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  // Every key currently stored, in byte order.
  std::vector<std::string> Keys() const;

  // Each write replaces whatever the key held and saves at once. A key or string that is not
  // valid UTF-8, a float that is not finite, or a write that would make the file larger than
  // kMaxFileBytes cannot be kept in the file: the write is refused with a warning and the store is
  // left as it was.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the whole store atomically: a temporary file (mode 0600) in the same folder, flushed
  // and synced, then renamed over the file. Creates missing folders with mode 0700. Returns
  // false after a warning when the file cannot be written; true for a memory-only store.
  bool Save();

  // The backing file; empty for a memory-only store.
  const std::filesystem::path& file() const { return file_; }

  // The largest preference file read or written; the game's keys take a few kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = 8 * 1024 * 1024;

 private:
  using Value = std::variant<int, float, std::string>;
  enum class Saved { Yes, No, TooLarge };

  // Save() without its warning for a store beyond kMaxFileBytes.
  Saved Write();

  bool Put(std::string_view key, Value value);
  void Load();
  void RemoveStaleTemporaries();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool save_blocked_ = false;
};

}  // namespace engine
