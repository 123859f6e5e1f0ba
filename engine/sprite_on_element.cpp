#include "engine/sprite_on_element.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"

namespace engine {

void SpriteOnElement::Place() {
  if (!element || !HasObject()) return;
  const RectTransform* rect = element->GetComponent<RectTransform>();
  if (!rect) return;
  const Camera& camera = engine().camera();
  // Pixels per element unit on each axis: the screen rectangle over the laid-out one.
  const Rect screen = rect->ScreenRect();
  const Vector2 layout = rect->LayoutSize();
  const float sx = layout.x > 0.0f ? std::fabs(screen.width / layout.x) : 0.0f;
  const float sy = layout.y > 0.0f ? std::fabs(screen.height / layout.y) : 0.0f;
  const float pixels = layout.x > 0.0f && layout.y > 0.0f ? std::min(sx, sy) : std::max(sx, sy);
  // The offset at that one scale too, so that sprites placed together stay together.
  const Vector2 pivot = rect->LocalPointToScreen({0.0f, 0.0f});
  const Vector2 at{pivot.x + offset.x * pixels, pivot.y + offset.y * pixels};
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(pixels)) return;
  const Vector3 world = camera.ScreenToWorldPoint({at.x, at.y, 0.0f});
  gameObject().SetPosition({world.x, world.y, gameObject().position().z});
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
    const float unitsPerPixel = static_cast<float>(camera.UnitsPerPixel());
    sprite->size = {size.x * pixels * unitsPerPixel, size.y * pixels * unitsPerPixel};
  }
}

}  // namespace engine
