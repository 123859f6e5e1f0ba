#include "engine/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scrollbar.h"

namespace engine {
namespace {

float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  const Vector2 p{Unit(position.x), Unit(position.y)};
  const bool changed = p.x != position_.x || p.y != position_.y;
  position_ = p;
  Refresh();
  if (changed) onValueChanged.Invoke(p);
}

void ScrollRect::Refresh() {
  RectTransform* view = HasObject() ? gameObject().GetComponent<RectTransform>() : nullptr;
  RectTransform* moving = content.get();
  if (!view || !moving) return;
  const Vector2 v = view->LayoutSize();
  const Vector2 c = moving->LayoutSize();
  const float over_x = std::max(0.0f, c.x - v.x);
  const float over_y = std::max(0.0f, c.y - v.y);
  if (horizontal) moving->anchoredPosition.x = -over_x * position_.x;
  if (vertical) moving->anchoredPosition.y = over_y * (1.0f - position_.y);
  if (Scrollbar* bar = verticalScrollbar.get()) {
    bar->SetSize(c.y > 0.0f ? v.y / c.y : 1.0f);
    bar->SetValue(position_.y);
  }
}

}  // namespace engine
