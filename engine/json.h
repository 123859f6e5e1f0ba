#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// A JSON value with the game's reading rules, over nlohmann-json (objects keep their members in
// insertion order). A Json is a value: copies are deep, and Get/At hand back copies, so a change
// to one is written back with Set. Nothing here throws.
class Json {
 public:
  // An empty object.
  Json();
  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();

  static Json Object();
  static Json Array();
  static Json Null();
  static Json String(std::string_view text);
  static Json Number(std::int64_t number);
  static Json Bool(bool value);

  // The value of a JSON text (any value at the top, surrounding white space allowed). nullopt on
  // any syntax error, on text that is not UTF-8 or holds a NUL byte, on "" and on nesting deeper than
  // kMaxDepth.
  static std::optional<Json> Parse(std::string_view text);
  static constexpr int kMaxDepth = 512;

  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isNumber() const;
  bool isBool() const;
  bool isNull() const;

  // Whether this is an object with that member.
  bool Has(std::string_view key) const;
  // A member as text: a string gives its characters, a number or bool its JSON text ("12",
  // "true"), an object or array its compact JSON text; a missing or null member, or a Json that is
  // not an object, gives "".
  std::string GetText(std::string_view key) const;
  // A member written back as JSON text: a string keeps its surrounding quotes and escapes
  // ("\"abc\""), a number its digits, null "null"; missing "".
  std::string GetJsonText(std::string_view key) const;
  // A member; a missing member (or a Json that is not an object) gives a null Json.
  Json Get(std::string_view key) const;
  // The member names of an object in order; empty for anything else.
  std::vector<std::string> Keys() const;

  // Setting a member on a null Json first makes it an empty object; on an array or a scalar the
  // call does nothing. An existing member keeps its place and takes the new value.
  void Set(std::string_view key, std::string_view text);  // a JSON string
  void Set(std::string_view key, const char* text);       // a JSON string; nullptr gives ""
  void Set(std::string_view key, std::int64_t number);
  void Set(std::string_view key, std::uint64_t number);
  void Set(std::string_view key, bool value);
  void Set(std::string_view key, const Json& value);
  // Any other integer type (int, long long, unsigned...) is stored as the number it holds.
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t> && !std::same_as<T, std::uint64_t> &&
           !std::same_as<T, char>) void Set(std::string_view key, T number) {
    if constexpr (std::is_signed_v<T>) {
      Set(key, static_cast<std::int64_t>(number));
    } else {
      Set(key, static_cast<std::uint64_t>(number));
    }
  }
  // Removes a member; a missing one changes nothing.
  void Remove(std::string_view key);

  // Arrays. size() counts the elements of an array or the members of an object, 0 otherwise.
  std::size_t size() const;
  // An element; outside the array (or on a non-array) a null Json.
  Json At(std::size_t i) const;
  // Appends an element; a null Json first becomes an empty array; on an object or a scalar the call
  // does nothing.
  void Append(const Json& value);
  // Removes an element; an index outside the array changes nothing.
  void RemoveAt(std::size_t i);

  // Compact JSON text, members in insertion order, UTF-8 kept as it is; '"', '\\' and control
  // characters are escaped. Bytes that are not UTF-8 are written as U+FFFD.
  std::string Dump() const;

  // A strict decimal int32: an optional '-' and at least one digit 0-9, nothing else (leading zeros
  // allowed: "007" is 7). "123" -> 123; "+1", " 1", "1.0", "2147483648", "" -> nullopt.
  static std::optional<std::int32_t> ParseInt32(std::string_view text);
  // GetText(key) parsed with ParseInt32: a number member 12 and a string member "12" both give 12.
  std::optional<std::int32_t> GetInt32(std::string_view key) const;

 private:
  struct Value;
  explicit Json(std::unique_ptr<Value> value);
  Value& value();
  void SetValue(std::string_view key, Value&& value);

  std::unique_ptr<Value> value_;  // null only after a move: reads as a null Json
};

}  // namespace engine
