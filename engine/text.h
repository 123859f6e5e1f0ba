#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// An interface text drawn in its object's RectTransform. With richText on, colour tags
// (<color=#rrggbb>..</color>, also #rrggbbaa and the names red, green, blue, yellow, white, black)
// colour parts of it; tags nest, an unclosed tag runs to the end, and anything that is not a
// well-formed colour tag is plain text. Headless it is plain data; the window backend draws it.
// Texts do not catch pointers unless raycastTarget is set.
class Text : public Component {
 public:
  struct Run {
    std::string text;
    Color color;
    friend bool operator==(const Run&, const Run&) = default;
  };

  std::string text;
  int fontSize = 14;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool raycastTarget = false;
  // What the window does with wrapped lines that do not fit the rectangle's height: Overflow lets
  // them spread above and below it (written smaller past the enclosing element's room); Truncate
  // keeps them within truncateHeight about the rectangle's middle (in the rectangle's own units;
  // 0 is the rectangle's height), cut short with "…" after the last line that fits.
  enum class VerticalOverflow { Overflow, Truncate };
  VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
  float truncateHeight = 0.0f;

  // The text cut into runs of one colour (the base colour outside tags); empty runs are left out.
  std::vector<Run> Runs() const;
  // The text as shown, without its tags.
  std::string PlainText() const;
  // `text` made safe to put between markup: every "<" is followed by a zero-width space, so no
  // tag in it is ever read as one; it shows the same.
  static std::string EscapeMarkup(std::string_view text);
  // The width the shown text takes at fontSize, through TextMeasure.
  float preferredWidth() const;
};

}  // namespace engine
