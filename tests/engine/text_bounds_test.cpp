/*
 * Checks the limits on how much text is kept and drawn. TextBounds::Bound cuts a string by
 * characters and by lines and marks the cut with an ellipsis, and Exceeds tells whether a cut is
 * needed. The later tests check that the drawing bound holds for the runs of a Text and that an
 * InputField cuts both set and injected text to its own limit.
 */
#include "engine/text_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

namespace {

using engine::TextBounds;

// Three bytes in UTF-8, but one character to the bounds.
const std::string kEllipsis = "\xE2\x80\xA6";

TEST(TextBounds, CutsAtTheCharacterOrLineBoundAndNeverInsideACharacter) {
  struct Case {
    std::string text;
    std::size_t characters, lines;
    std::string bounded;
  };
  // The ellipsis counts towards the limit: "abcd" bounded to 3 keeps two letters and the mark. A
  // trailing break opens another line, so "a\nb\n" exceeds 2 lines. With 0 characters there is no
  // room even for the mark.
  const Case cases[] = {
      {"", 5, 1, ""},
      {"abc", 3, 1, "abc"},
      {"abcd", 3, 1, "ab" + kEllipsis},
      {"việtnam", 4, 1, "việ" + kEllipsis},
      {"\xF0\x9F\x90\x9F\xF0\x9F\x90\x9F\xF0\x9F\x90\x9F", 2, 1, "\xF0\x9F\x90\x9F" + kEllipsis},
      {"a\nb\nc", 100, 2, "a\nb" + kEllipsis},
      {"a\nb\n", 100, 2, "a\nb" + kEllipsis},
      {"a\nb", 100, 2, "a\nb"},
      {"a\nb", 100, 0, "a" + kEllipsis},  // 0 lines reads as one
      {"abc", 0, 3, ""},
      {"\xFF\xFE" "abc", 3, 1, "\xFF\xFE" + kEllipsis},  // a stray byte is one character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextBounds::Bound(c.text, c.characters, c.lines), c.bounded);
    EXPECT_EQ(TextBounds::Exceeds(c.text, c.characters, c.lines), c.bounded != c.text);
  }
}

TEST(TextBounds, AHugeTextIsCutQuickly) {
  const std::string huge(8u * 1024u * 1024u, 'x');
  const std::string bounded = TextBounds::Bound(huge, 1000, 12);
  EXPECT_EQ(bounded, std::string(999, 'x') + kEllipsis);
  // Here the line bound acts first: 12 lines hold 11 breaks, and the mark stands on the twelfth.
  std::string breaks(20000, '\n');
  EXPECT_EQ(TextBounds::Bound(breaks, 1000, 12), std::string(11, '\n') + kEllipsis);
}

TEST(TextBounds, AnInterfaceTextNeverDrawsMoreThanTheDrawingBound) {
  engine::Engine engine;
  engine::GameObject& o = engine.activeScene().CreateObject("label");
  auto& text = o.AddComponent<engine::Text>();
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "<color=red>x</color>\n";
  for (bool rich : {false, true}) {
    SCOPED_TRACE(rich);
    text.richText = rich;
    for (const std::string& t : {std::string(3'000'000, 'y'), many}) {
      text.text = t;
      std::size_t bytes = 0;
      std::size_t lines = 1;
      for (const auto& run : text.Runs()) {
        bytes += run.text.size();
        lines += static_cast<std::size_t>(std::count(run.text.begin(), run.text.end(), '\n'));
      }
      // A UTF-8 character takes at most four bytes, so this byte count cannot fail a text that
      // keeps to the character bound.
      EXPECT_LE(bytes, TextBounds::kDrawnCharacters * 4);
      EXPECT_LE(lines, TextBounds::kDrawnLines);
    }
  }
  text.text = "ngắn";
  ASSERT_EQ(text.Runs().size(), 1u);
  EXPECT_EQ(text.Runs()[0].text, "ngắn");
}

TEST(TextBounds, AnInputFieldAlwaysHasALimitAndAHugePasteIsCutToIt) {
  engine::Engine engine;
  engine::GameObject& root = engine.activeScene().CreateObject("GuiMM");
  engine::GameObject& o = engine.activeScene().CreateObject("inputUserLogin", &root);
  o.AddComponent<engine::RectTransform>(200.0f, 30.0f);
  auto& field = o.AddComponent<engine::InputField>();
  engine.Step();
  EXPECT_EQ(field.characterLimit(), engine::InputField::kMaxCharacters);
  // A limit above the maximum is lowered to it.
  field.SetCharacterLimit(100000);
  EXPECT_EQ(field.characterLimit(), engine::InputField::kMaxCharacters);
  field.SetText(std::string(9u * 1024u * 1024u, 'z'));
  EXPECT_EQ(field.text().size(), static_cast<std::size_t>(engine::InputField::kMaxCharacters));
  // Emptied first, so that the injected text has the whole limit of 20 to fill.
  field.SetText("");
  field.SetCharacterLimit(20);
  // Injected text goes to the selected element, and the step below delivers it.
  engine.input().SetSelectedUIElement(&o);
  engine.input().InjectText(std::string(9u * 1024u * 1024u, 'w'));
  engine.Step();
  EXPECT_EQ(field.text(), std::string(20, 'w'));
}

}  // namespace
