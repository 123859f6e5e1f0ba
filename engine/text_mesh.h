#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

// A line of text in the world (scores, names over the seats), drawn at the object's position,
// rotation and scale. `anchor` says which point of the text sits on the object: its left end, its
// centre or its right end. Higher sortingOrder draws on top. Headless it is plain data.
class TextMesh : public Component {
 public:
  enum class Anchor { Left, Center, Right };

  std::string text;
  Color color = Color::White();
  int fontSize = 14;
  int sortingOrder = 0;
  Anchor anchor = Anchor::Center;

  // The width the text takes at fontSize, in font-size units, by TextMeasure: headless 0.5 x
  // fontSize per UTF-8 code point of the widest line. Recomputed on every call, so it follows
  // the text and size set just before.
  float PreferredWidth() const;
};

}  // namespace engine
