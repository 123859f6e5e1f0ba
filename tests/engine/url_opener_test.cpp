// Which addresses the game may hand to the desktop.

#include "engine/url_opener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlOpener, OnlyWebPagesAndNumbersToDialReachTheDesktop) {
  struct Case {
    // A std::string and not a char pointer, so that a row can hold a zero byte.
    std::string url;
    bool openable;
  };
  const Case cases[] = {
      {"https://store.example.org/app?id=7&ref=menu", true},
      {"http://example.org/", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"tel://0912345678", true},
      {"tel:+84912%23", true},
      {"", false},
      {"https://", false},
      {"tel:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"steam://run/1", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--x", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://example.org/\x7f", false},
      {"https://example.org/" + std::string(engine::UrlOpener::kMaxLength - 20, 'a'), true},
      {"https://example.org/" + std::string(engine::UrlOpener::kMaxLength - 19, 'a'), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::UrlOpener::IsOpenable(c.url), c.openable) << engine::UrlOpener::Shown(c.url);
  }
}

TEST(UrlOpener, TheLogShowsABoundedAddressWithoutControlCharacters) {
  EXPECT_EQ(engine::UrlOpener::Shown("tel:1\n2\x1b"), "tel:1?2?");
  // 500 characters are cut to the first 80, and three dots mark the cut.
  const std::string shown = engine::UrlOpener::Shown(std::string(500, 'x'));
  EXPECT_EQ(shown, std::string(80, 'x') + "...");
}

}  // namespace
