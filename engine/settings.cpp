/*
 * Turns flat JSON text into a map of typed values and answers typed lookups on it. Load and Parse
 * both end in ParseFrom, passing a name for the source that starts its error messages; failures
 * leave through Fail. The getters don't convert between strings, numbers and bools, so a mismatch
 * gives the caller's fallback without a message.
 */
#include "engine/settings.h"

#include "engine/bounded_file.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>

namespace engine {
namespace {

using Json = nlohmann::json;

// Library messages may quote the input; keep the message on one line whatever the input holds.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Returns nullopt so that a caller can report and give up in one return statement.
std::nullopt_t Fail(std::string message, std::string* error) {
  message = OneLine(std::move(message));
  if (error) {
    *error = std::move(message);
  } else {
    Log::Warning(message);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& file, std::string* error) {
  const std::string source = "settings file \"" + file.string() + "\"";
  const BoundedFile::Result read = BoundedFile::Read(file, kMaxFileBytes);
  if (!read) return Fail(source + " " + read.problem, error);
  return ParseFrom(read.text, source, error);
}

std::optional<Settings> Settings::Parse(std::string_view text, std::string* error) {
  return ParseFrom(text, "settings text", error);
}

std::optional<Settings> Settings::ParseFrom(std::string_view text, const std::string& source, std::string* error) {
  Json json;
  try {
    // Empty text is a parse error, whereas "{}" gives settings without values.
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    return Fail(source + " is not valid JSON: " + e.what(), error);
  }
  if (!json.is_object()) return Fail(source + " is not a JSON object", error);

  Settings settings;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      settings.values_.emplace(key, value.get<std::string>());
    } else if (value.is_boolean()) {
      settings.values_.emplace(key, value.get<bool>());
    } else if (value.is_number_integer() && !value.is_number_unsigned()) {
      // The library counts unsigned numbers as integers too, hence the second test: -5 is stored
      // here, 5 in the next branch.
      settings.values_.emplace(key, value.get<std::int64_t>());
    } else if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      // 9223372036854775807 still fits and stays an integer; one more is kept as a double, losing
      // precision, and GetInt then gives its fallback.
      if (n <= static_cast<std::uint64_t>(INT64_MAX)) {
        settings.values_.emplace(key, static_cast<std::int64_t>(n));
      } else {
        settings.values_.emplace(key, static_cast<double>(n));
      }
    } else if (value.is_number_float()) {
      settings.values_.emplace(key, value.get<double>());
    } else {
      // One unsupported value rejects the whole text; the values gathered so far are dropped.
      return Fail(source + ": the value of \"" + key + "\" is not a string, a number or a bool", error);
    }
  }
  return settings;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&it->second)) {
    // Compared as 64-bit before narrowing: 2147483648 gives the fallback, not a wrapped negative.
    return *n >= INT_MIN && *n <= INT_MAX ? static_cast<int>(*n) : fallback;
  }
  if (const double* d = std::get_if<double>(&it->second)) {
    // "3.0" is a whole number; the range test comes before the cast, which would be undefined.
    if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= INT_MIN && *d <= INT_MAX) return static_cast<int>(*d);
  }
  return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const bool* value = std::get_if<bool>(&it->second);
  return value ? *value : fallback;
}

// True whatever the value's type, so a getter may still return its fallback for this key.
bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

// Replaces the old type as well: after setting "5" over a number, GetInt gives its fallback and
// GetString gives "5".
void Settings::Set(std::string_view key, std::string_view value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::string(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
}

}  // namespace engine
