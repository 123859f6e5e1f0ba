#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Unicode text services through ICU. Texts are UTF-8; an ill-formed sequence reads as one U+FFFD
// (ICU's rule: each maximal ill-formed part is one replacement character), counted and returned so.
class TextServices {
 public:
  // The number with the locale's grouping and no decimals: FormatNumber(1234567, "vi-VN") is
  // "1.234.567", -1000 gives "-1.000". An unknown locale falls back to ICU's root rules.
  static std::string FormatNumber(std::int64_t value, std::string_view locale = "vi-VN");
  // Lower case by the Unicode rules of the root locale ("TIẾNG VIỆT" -> "tiếng việt").
  static std::string ToLower(std::string_view utf8);
  static std::string ToUpper(std::string_view utf8);
  // Unicode code points.
  static std::size_t CodePointCount(std::string_view utf8);
  // User-perceived characters (extended grapheme clusters): "e" + a combining accent counts 1.
  static std::size_t GraphemeCount(std::string_view utf8);
};

}  // namespace engine
