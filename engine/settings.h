#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The program's settings: built-in secrets and addresses read from a flat JSON object whose
// values are strings, numbers or bools (assets/settings.json, or a file named on the command
// line). Values are typed: reading a key as another type gives the fallback.
class Settings {
 public:
  // Reads and parses `file`. A missing or unreadable file, one larger than kMaxFileBytes, bad
  // JSON, a top level that is not an object, or a value that is an object, an array or null gives
  // std::nullopt; the one-line message naming the file goes to *error, or to Log::Warning when
  // error is null.
  static std::optional<Settings> Load(const std::filesystem::path& file, std::string* error);
  // The largest settings file read: the shipped one holds a few kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
  // The same rules for a text in memory; the message names no file.
  static std::optional<Settings> Parse(std::string_view text, std::string* error);

  // The string value; `fallback` when the key is missing or is not a string.
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  // The integer value; `fallback` when missing, not a number, not whole, or beyond int's range.
  int GetInt(std::string_view key, int fallback = 0) const;
  // The bool value; `fallback` when missing or not a bool.
  bool GetBool(std::string_view key, bool fallback = false) const;
  bool Has(std::string_view key) const;

  // Sets a string value (tests and command-line overrides).
  void Set(std::string_view key, std::string_view value);

 private:
  using Value = std::variant<bool, std::int64_t, double, std::string>;

  static std::optional<Settings> ParseFrom(std::string_view text, const std::string& source, std::string* error);

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
