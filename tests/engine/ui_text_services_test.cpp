/*
 * Checks TextServices on Vietnamese text through tables of inputs and expected results: digit
 * grouping by locale, case conversion, and two ways of counting characters. Only static functions
 * are called and no state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/text_services.h"

namespace {

using engine::TextServices;

TEST(UiTextServices, NumbersAreGroupedTheVietnameseWay) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // The last row has no positive counterpart in 64 bits, so a formatter that negated the value
  // before cutting it into digits would overflow on it.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.000"},
      {1234567, "1.234.567"},
      {-1000, "-1.000"},
      {2147483647, "2.147.483.647"},
      {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextServices::FormatNumber(c.value, "vi-VN"), c.text) << c.value;
  EXPECT_EQ(TextServices::FormatNumber(1234567, "en-US"), "1,234,567");
}

TEST(UiTextServices, CaseFoldsVietnameseCapitals) {
  EXPECT_EQ(TextServices::ToLower("TIẾNG VIỆT"), "tiếng việt");
  EXPECT_EQ(TextServices::ToLower("ĐĂNG NHẬP Abc123"), "đăng nhập abc123");
  EXPECT_EQ(TextServices::ToUpper("tiếng việt"), "TIẾNG VIỆT");
  EXPECT_EQ(TextServices::ToLower(""), "");
}

TEST(UiTextServices, CharactersAreCountedAsCodePointsAndAsGraphemes) {
  struct Case {
    const char* text;
    std::size_t points;
    // The two counts part only where combining marks follow a base letter: v, i, e, two marks and
    // t are six code points but four graphemes.
    std::size_t graphemes;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"việt", 4, 4},                 // precomposed ệ
      {"vie\xCC\xA3\xCC\x82t", 6, 4},  // e + dot below + circumflex: one character of three points
      {"\xF0\x9F\x90\x9F", 1, 1},      // a fish outside the basic plane
      {"a\xFF" "b", 3, 3},             // a stray byte reads as one replacement character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextServices::CodePointCount(c.text), c.points);
    EXPECT_EQ(TextServices::GraphemeCount(c.text), c.graphemes);
  }
}

}  // namespace
