/*
 * Wraps nlohmann's ordered_json behind a pointer, so that code using the class does not compile
 * against that library. Parse screens the text before the library sees it. Readers go through
 * FindIn and hand back copies, while setters build a separate value first and pass it to SetValue.
 * A moved-from Json has no storage: readers treat it as null, and value() gives it new storage
 * before a write.
 */
#include "engine/json.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

struct Json::Value {
  nlohmann::ordered_json j;
};

namespace {

using Ordered = nlohmann::ordered_json;

// Lets Dump bind a reference to a null value that outlives the call when the Json holds no
// storage.
const Ordered& NullValue() {
  static const Ordered null_value;
  return null_value;
}

std::string DumpValue(const Ordered& j) {
  // replace: text built from user input may hold bytes that are not UTF-8, and dump must not throw.
  return j.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

// Serialising and copying nlohmann values recurse, so a hostile nesting depth is refused at the
// door instead of overflowing the stack later.
bool NestsDeeperThan(std::string_view text, int limit) {
  // Counts the brackets open outside strings. With a limit of 512, the 513th unclosed '[' or '{'
  // ends the scan.
  int depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      // The character after a backslash is skipped unread, so in "a\"[" the escaped quote does not
      // end the string and the bracket after it is not counted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      // Stray closers must not take the depth below zero, or "]]" in front would allow two levels
      // too many. Whether brackets match is left to the parser.
      if (depth > 0) --depth;
    }
  }
  return false;
}

// The pointer leads into the object itself and holds only until that object changes, so callers
// copy or print from it at once.
const Ordered* FindIn(const Ordered& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

Json::Json() : value_(std::make_unique<Value>(Value{Ordered::object()})) {}
Json::Json(std::unique_ptr<Value> value) : value_(std::move(value)) {}
Json::Json(const Json& other) : value_(std::make_unique<Value>(Value{other.value_ ? other.value_->j : Ordered()})) {}
// The moves and the destructor are defaulted here rather than in the header because unique_ptr
// needs the complete Value type to delete it.
Json::Json(Json&& other) noexcept = default;
Json& Json::operator=(const Json& other) {
  // The new copy is complete before the old value is released, so assigning from data that depends
  // on the old value still works.
  if (this != &other) value_ = std::make_unique<Value>(Value{other.value_ ? other.value_->j : Ordered()});
  return *this;
}
Json& Json::operator=(Json&& other) noexcept = default;
Json::~Json() = default;

// Storage made here starts as null, which SetValue then turns into an object and Append into an
// array.
Json::Value& Json::value() {
  if (!value_) value_ = std::make_unique<Value>();
  return *value_;
}

Json Json::Object() { return Json(); }
Json Json::Array() { return Json(std::make_unique<Value>(Value{Ordered::array()})); }
Json Json::Null() { return Json(std::make_unique<Value>()); }
Json Json::String(std::string_view text) { return Json(std::make_unique<Value>(Value{Ordered(std::string(text))})); }
Json Json::Number(std::int64_t number) { return Json(std::make_unique<Value>(Value{Ordered(number)})); }
Json Json::Bool(bool value) { return Json(std::make_unique<Value>(Value{Ordered(value)})); }

std::optional<Json> Json::Parse(std::string_view text) {
  // nlohmann reads a NUL as the end of the input and would ignore whatever follows it.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  if (NestsDeeperThan(text, kMaxDepth)) return std::nullopt;
  // With exceptions off, a syntax error comes back as a discarded value, which must be caught
  // before it is wrapped.
  Ordered parsed = Ordered::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return Json(std::make_unique<Value>(Value{std::move(parsed)}));
}

bool Json::isObject() const { return value_ && value_->j.is_object(); }
bool Json::isArray() const { return value_ && value_->j.is_array(); }
bool Json::isString() const { return value_ && value_->j.is_string(); }
bool Json::isNumber() const { return value_ && value_->j.is_number(); }
bool Json::isBool() const { return value_ && value_->j.is_boolean(); }
bool Json::isNull() const { return !value_ || value_->j.is_null(); }

bool Json::Has(std::string_view key) const { return value_ && FindIn(value_->j, key); }

std::string Json::GetText(std::string_view key) const {
  const Ordered* found = value_ ? FindIn(value_->j, key) : nullptr;
  if (!found || found->is_null()) return "";
  if (found->is_string()) return found->get_ref<const std::string&>();
  return DumpValue(*found);
}

std::string Json::GetJsonText(std::string_view key) const {
  const Ordered* found = value_ ? FindIn(value_->j, key) : nullptr;
  return found ? DumpValue(*found) : "";
}

Json Json::Get(std::string_view key) const {
  const Ordered* found = value_ ? FindIn(value_->j, key) : nullptr;
  return Json(std::make_unique<Value>(Value{found ? *found : Ordered()}));
}

std::vector<std::string> Json::Keys() const {
  std::vector<std::string> keys;
  if (!isObject()) return keys;
  for (const auto& item : value_->j.items()) keys.push_back(item.key());
  return keys;
}

// Takes a value that is already separate from this Json, so changing the type or adding the member
// cannot disturb the source.
void Json::SetValue(std::string_view key, Value&& v) {
  Ordered& j = value().j;
  if (j.is_null()) j = Ordered::object();
  if (!j.is_object()) return;
  j[std::string(key)] = std::move(v.j);
}

void Json::Set(std::string_view key, std::string_view text) { SetValue(key, Value{Ordered(std::string(text))}); }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and string_view is not.
void Json::Set(std::string_view key, const char* text) { Set(key, std::string_view(text ? text : "")); }
void Json::Set(std::string_view key, std::int64_t number) { SetValue(key, Value{Ordered(number)}); }
void Json::Set(std::string_view key, std::uint64_t number) { SetValue(key, Value{Ordered(number)}); }
void Json::Set(std::string_view key, bool flag) { SetValue(key, Value{Ordered(flag)}); }
void Json::Set(std::string_view key, const Json& v) {
  // Copied first: v may be this very value.
  SetValue(key, Value{v.value_ ? v.value_->j : Ordered()});
}

void Json::Remove(std::string_view key) {
  if (isObject()) value_->j.erase(std::string(key));
}

std::size_t Json::size() const {
  if (isArray() || isObject()) return value_->j.size();
  return 0;
}

Json Json::At(std::size_t i) const {
  if (!isArray() || i >= value_->j.size()) return Null();
  return Json(std::make_unique<Value>(Value{value_->j[i]}));
}

void Json::Append(const Json& element) {
  // Copied before the array is touched because element may be this very Json: appending [1] to
  // itself gives [1,[1]].
  Ordered copy = element.value_ ? element.value_->j : Ordered();
  Ordered& j = value().j;
  if (j.is_null()) j = Ordered::array();
  if (!j.is_array()) return;
  j.push_back(std::move(copy));
}

void Json::RemoveAt(std::size_t i) {
  if (!isArray() || i >= value_->j.size()) return;
  value_->j.erase(value_->j.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string Json::Dump() const { return DumpValue(value_ ? value_->j : NullValue()); }

std::optional<std::int32_t> Json::ParseInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulated as a magnitude in 64 bits and stopped as soon as it leaves the int32 range.
  constexpr std::int64_t kLimitPositive = std::numeric_limits<std::int32_t>::max();
  // Widened before negating, since 2147483648 does not fit in an int32.
  constexpr std::int64_t kLimitNegative = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
  const std::int64_t limit = negative ? kLimitNegative : kLimitPositive;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // The magnitude was at most 2147483648 before this step, so ten times it plus 9 fits easily in
    // 64 bits. For "2147483648" the last digit makes 214748364 * 10 + 8, one over the positive
    // limit and refused; with a leading '-' it equals the negative limit and passes.
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// A missing member reads as "" and so gives nullopt, as does a number stored as 12.0, whose text
// has a point.
std::optional<std::int32_t> Json::GetInt32(std::string_view key) const { return ParseInt32(GetText(key)); }

}  // namespace engine
