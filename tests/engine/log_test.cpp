/*
 * Checks Log::Excerpt by exact result: each row gives a text, a bound and the bytes expected back.
 * The bound counts bytes of the text, and the "..." that marks a cut comes on top of it. An
 * unprintable character becomes one '?', so the two bytes of U+009B give one, while bytes that
 * form no valid UTF-8 give one each.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;

TEST(LogExcerpt, OutsideTextIsBoundedAndItsControlCharactersAndStrayBytesMasked) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t most;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", "at 0.5 click btnOK", 80, "at 0.5 click btnOK"},
      {"C0 controls and DEL", "a\nb\rc\td\x1b[2Je\x7f", 80, "a?b?c?d?[2Je?"},
      {"a NUL", std::string("a\0b", 3), 80, "a?b"},
      {"Vietnamese kept", "Chơi ngay Tài Xỉu", 80, "Chơi ngay Tài Xỉu"},
      {"C1 control (U+009B)", "a\xC2\x9B" "b", 80, "a?b"},
      {"no-break space kept (U+00A0)", "a\xC2\xA0" "b", 80, "a\xC2\xA0" "b"},
      {"stray bytes", "a\xff\xfe\x80" "b", 80, "a???b"},
      {"a sequence cut short", "a\xE1\xBB", 80, "a??"},
      {"an overlong form", "\xC0\xAF", 80, "??"},
      {"a surrogate", "\xED\xA0\x80", 80, "???"},
      {"cut at the bound", std::string(100, 'x'), 80, std::string(80, 'x') + "..."},
      {"exactly the bound", std::string(80, 'x'), 80, std::string(80, 'x')},
      {"cut before a letter that would not fit", "abcd\xE1\xBB\x83", 5, "abcd..."},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::Excerpt(c.text, c.most), c.shown) << c.what;
  // Called without a bound, Excerpt uses kExcerptBytes, and the 3 are the dots.
  EXPECT_EQ(Log::Excerpt(std::string(10 * 1024 * 1024, 'x')).size(), Log::kExcerptBytes + 3);
}

}  // namespace
