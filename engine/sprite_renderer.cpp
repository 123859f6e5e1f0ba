#include "engine/sprite_renderer.h"

#include <algorithm>

#include "engine/game_object.h"

namespace engine {

Bounds SpriteRenderer::WorldBounds() const {
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  Vector3 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  // Corners rather than a rotated extent: a parent's non-uniform scale under a child's rotation
  // shears the rectangle, and the corners still bound it exactly.
  if (HasObject()) gameObject().TransformPoints(corners, 4);
  Bounds b;
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = corners[i];
    if (i == 0) {
      b.min = b.max = p;
      continue;
    }
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

}  // namespace engine
