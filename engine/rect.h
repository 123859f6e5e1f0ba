#pragma once

#include "engine/vector.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size (y up). A negative size reads as
// an empty rectangle that contains no point.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so neighbouring rectangles share their common edge.
  constexpr bool Contains(Vector2 p) const {
    return width >= 0.0f && height >= 0.0f && p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

}  // namespace engine
