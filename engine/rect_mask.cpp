#include "engine/rect_mask.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

Rect RectMask::Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> RectMask::ClipOf(const GameObject& object) {
  std::optional<Rect> clip;
  for (const GameObject* o = object.parent(); o; o = o->parent()) {
    const RectMask* mask = o->GetComponent<RectMask>();
    if (!mask || !mask->enabled()) continue;
    const RectTransform* rect = o->GetComponent<RectTransform>();
    if (!rect) continue;
    const Rect r = rect->ScreenRect();
    clip = clip ? Intersect(*clip, r) : r;
  }
  return clip;
}

bool RectMask::Reaches(const GameObject& object, Vector2 screenPx) {
  const std::optional<Rect> clip = ClipOf(object);
  return !clip || clip->Contains(screenPx);
}

RectMask::Shown RectMask::ShownPart(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  const std::optional<Rect> clip = ClipOf(object);
  if (!rect || !clip) return Shown::Whole;
  const Rect own = rect->ScreenRect();
  const Rect seen = Intersect(own, *clip);
  // A rectangle that only touches the clip's edge shows nothing of itself.
  if (seen.width <= 0.0f || seen.height <= 0.0f) return Shown::None;
  // Within a hundredth of a pixel counts as whole: the same edge reached by two sums of floats.
  constexpr float kSlack = 0.01f;
  if (seen.width >= own.width - kSlack && seen.height >= own.height - kSlack) return Shown::Whole;
  return Shown::Part;
}

}  // namespace engine
