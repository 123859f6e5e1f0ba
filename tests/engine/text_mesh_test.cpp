/*
 * Checks the text width estimate used when no measurer is installed, half the font size for each
 * code point of the widest line, and how it is replaced. TextMesh answers from its current text
 * and size without an engine step.
 */
#include "engine/text_mesh.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/text_measure.h"

namespace {

using engine::TextMeasure;

struct WidthCase {
  const char* label;
  std::string text;
  float font_size;
  std::size_t code_points;
  float width;
};

TEST(TextMeshMeasure, WidthCountsCodePointsOfTheWidestLine) {
  // The code point count covers the whole text, breaks included, while the width takes one line:
  // "ab\ncdef\ng" has 9 points, but its widest line has 4, so at size 10 it is 4 * 5 = 20 wide.
  // Sizes of zero or less give 0.
  const WidthCase cases[] = {
      {"empty", "", 20, 0, 0},
      {"ascii", "abc", 10, 3, 15},
      // 17 code points in 24 bytes: the accents are multi-byte sequences.
      {"vietnamese", "Thay \xC4\x91\xE1\xBB\x95i m\xE1\xBA\xADt kh\xE1\xBA\xA9u", 20, 17, 170},
      {"vietnamese upper", "\xC4\x90\xE1\xBB\x94I", 10, 3, 15},
      {"decomposed accent is two points", "e\xCC\x81", 10, 2, 10},
      {"four-byte point", "\xF0\x9F\x98\x80!", 10, 2, 10},
      {"widest line wins", "ab\ncdef\ng", 10, 9, 20},
      {"carriage return takes no room", "abc\r\nd", 10, 6, 15},
      {"stray bytes count one each", "\xFF\xFE", 10, 2, 10},
      {"truncated sequence counts by byte", "a\xE1\xBA", 10, 3, 15},
      {"overlong lead byte", "\xC0\x80", 10, 2, 10},
      {"zero size", "abc", 0, 3, 0},
      {"negative size", "abc", -4, 3, 0},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextMeasure::CodePointCount(c.text), c.code_points);
    EXPECT_FLOAT_EQ(TextMeasure::PreferredWidth(c.text, c.font_size), c.width);
  }
}

TEST(TextMeshMeasure, ComponentFollowsTextAndSizeAtOnce) {
  engine::Engine engine;
  auto& text = engine.activeScene().CreateObject("txtUserName").AddComponent<engine::TextMesh>();
  text.text = "Nguy\xE1\xBB\x85n";  // "Nguyễn": 6 points, 8 bytes
  text.fontSize = 20;
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 60.0f);
  text.fontSize = 10;
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 30.0f);
  // Six points and two more make 8 * 5 = 40.
  text.text += "!!";
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 40.0f);
}

TEST(TextMeshMeasure, AnInstalledMeasurerAnswersUntilRemoved) {
  TextMeasure::SetMeasurer([](std::string_view s, float size) { return 100.0f + size; });
  EXPECT_FLOAT_EQ(TextMeasure::PreferredWidth("abc", 10), 110.0f);
  // The measurer is shared by the whole process, so it has to be removed here or later tests would
  // measure with it. An empty one brings the estimate back, and the call returns the one replaced.
  const TextMeasure::Measurer previous = TextMeasure::SetMeasurer({});
  EXPECT_TRUE(static_cast<bool>(previous));
  EXPECT_FLOAT_EQ(TextMeasure::PreferredWidth("abc", 10), 15.0f);
}

}  // namespace
