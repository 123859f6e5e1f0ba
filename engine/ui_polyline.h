#pragma once

#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

// An interface graphic of joined line segments in one colour: points[0] to points[1], points[1]
// to points[2], and so on. The points are in the object's own rectangle space, relative to its
// RectTransform's pivot, in reference units (the object needs a RectTransform under a canvas).
// Headless it is plain data; the window backend draws it. It does not catch pointers. Fewer than
// two points, or a colour of alpha 0, draw nothing.
class UiPolyline : public Component {
 public:
  Color color = Color::White();
  std::vector<Vector2> points;
  // The segments' width, in the canvas's reference units (so it grows with the screen); 1 or less
  // draws lines one pixel wide.
  float width = 1.0f;

  // The points in screen pixels (origin bottom-left); empty when the object has no RectTransform.
  std::vector<Vector2> ScreenPoints() const;
  bool Visible() const { return color.a > 0.0f && points.size() >= 2; }
};

}  // namespace engine
