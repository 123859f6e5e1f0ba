/*
 * Works out where a UI element lies and converts points between the screen and the element. An
 * element in a canvas goes through two stages: anchors, size and pivot give an unscaled layout
 * rectangle inside the parent's, then the scales of the element and its layout ancestors are
 * composed into one Affine that takes it to reference units. The canvas turns reference units into
 * pixels. Outside a canvas, the object's world position and lossy scale place the rectangle and
 * the camera does the projection. Nothing is cached here, so a query walks the ancestors again
 * unless PlaceIn is handed the parent's Placement.
 */
#include "engine/rect_transform.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace {

// p -> p * scale + offset, per axis: every scale about a point composes into one of these.
struct Affine {
  Vector2 scale{1.0f, 1.0f};
  Vector2 offset;
  Vector2 Apply(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  // This map after `inner`.
  Affine After(const Affine& inner) const {
    // The inner offset must pass through the outer map too. With outer p * 2 + 1 and inner p * 3 +
    // 4 the result is p * 6 + 9, so 1 goes to 15 either way.
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
  }
};

// The offset keeps the centre fixed: about 10 with scale 2 it is -10, so 10 stays at 10 and 12
// goes to 14.
Affine ScaleAbout(Vector2 centre, Vector3 s) {
  return {{s.x, s.y}, {centre.x * (1.0f - s.x), centre.y * (1.0f - s.y)}};
}

// A negative scale swaps the mapped corners; taking the minimum and the absolute difference keeps
// x, y the lower-left corner.
Rect Map(const Affine& a, const Rect& r) {
  const Vector2 p = a.Apply(r.min());
  const Vector2 q = a.Apply(r.max());
  return {std::fmin(p.x, q.x), std::fmin(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)};
}

// The canvas-space element above `object` whose rectangle the object lays out in, or nullptr for
// the whole canvas.
const RectTransform* LayoutParent(const GameObject& object, const Canvas& canvas) {
  const GameObject* parent = object.parent();
  // The canvas's own object ends the chain even if it carries a RectTransform, because its
  // children lay out in the canvas's reference size.
  if (!parent || parent == &canvas.gameObject() || Canvas::Of(*parent) != &canvas) return nullptr;
  return parent->GetComponent<RectTransform>();
}

Vector2 PivotPoint(const Rect& r, Vector2 pivot) { return {r.x + r.width * pivot.x, r.y + r.height * pivot.y}; }

// The map from an element's layout rectangle to reference units: its own scale, then each
// ancestor element's, about their pivots. A plain grouping object between elements takes part
// with its scale too, about the parent's pivot.
Affine ToReference(const RectTransform& rect, const Canvas& canvas);

Rect LayoutOf(const RectTransform& rect, const Canvas& canvas);

// Recurses with LayoutOf up to the canvas. Scales stay out of this walk; ToReference applies them
// afterwards.
Rect ParentLayout(const RectTransform& rect, const Canvas& canvas) {
  if (const RectTransform* parent = LayoutParent(rect.gameObject(), canvas)) return LayoutOf(*parent, canvas);
  return {0.0f, 0.0f, canvas.referenceWidth, canvas.referenceHeight};
}

// The layout rectangle in the parent's layout rectangle `p`.
Rect LayoutIn(const RectTransform& rect, const Rect& p) {
  const Vector2 a0{p.x + p.width * rect.anchorMin.x, p.y + p.height * rect.anchorMin.y};
  const Vector2 a1{p.x + p.width * rect.anchorMax.x, p.y + p.height * rect.anchorMax.y};
  // The size is added to the span between the anchors: in a parent 200 wide, anchors 0 and 1 with
  // width -20 give 180, while equal anchors make width the size itself.
  const float w = (a1.x - a0.x) + rect.width;
  const float h = (a1.y - a0.y) + rect.height;
  const Vector2 reference{a0.x + (a1.x - a0.x) * rect.pivot.x, a0.y + (a1.y - a0.y) * rect.pivot.y};
  // An object moved by its transform (SetPosition) carries its rectangle along: the local
  // position counts in reference units on top of the anchored position.
  const Vector3 moved = rect.HasObject() ? rect.gameObject().localPosition() : Vector3{};
  const Vector2 pivot = reference + rect.anchoredPosition + Vector2{moved.x, moved.y};
  return {pivot.x - w * rect.pivot.x, pivot.y - h * rect.pivot.y, w, h};
}

Rect LayoutOf(const RectTransform& rect, const Canvas& canvas) { return LayoutIn(rect, ParentLayout(rect, canvas)); }

Affine ToReference(const RectTransform& rect, const Canvas& canvas) {
  const Rect own = LayoutOf(rect, canvas);
  Affine map = ScaleAbout(PivotPoint(own, rect.pivot), rect.gameObject().localScale());
  if (const RectTransform* parent = LayoutParent(rect.gameObject(), canvas)) {
    // The parent's map comes last, since the element's own map still yields coordinates in the
    // parent's unscaled layout.
    map = ToReference(*parent, canvas).After(map);
  }
  return map;
}

}  // namespace

// Insets from the parent's edges. With left 10 and right 30 in a parent 200 wide, width is -40 and
// the anchored x is -10, so the rectangle runs from 10 to 170.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  width = -(left + right);
  height = -(bottom + top);
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  pivot = {0.5f, 0.5f};
}

Rect RectTransform::LayoutRect(const Canvas& canvas) const { return LayoutOf(*this, canvas); }

RectTransform::Placement RectTransform::PlaceIn(const Canvas& canvas, const Placement* parent) const {
  // As LayoutOf and ToReference, with the parent's layout and map taken from its place.
  const RectTransform* layout_parent = LayoutParent(gameObject(), canvas);
  Rect parent_layout{0.0f, 0.0f, canvas.referenceWidth, canvas.referenceHeight};
  Affine parent_map;
  // The parent's Placement is used only if it belongs to the layout parent; null or another
  // element's falls back to the full walk. It holds copied values, so it must be computed after
  // the parent's last change.
  if (layout_parent && parent && parent->rect == layout_parent) {
    parent_layout = parent->layout;
    parent_map = {parent->scale, parent->offset};
  } else if (layout_parent) {
    parent_layout = LayoutOf(*layout_parent, canvas);
    parent_map = ToReference(*layout_parent, canvas);
  }
  Placement place;
  place.rect = this;
  place.layout = LayoutIn(*this, parent_layout);
  Affine map = ScaleAbout(PivotPoint(place.layout, pivot), gameObject().localScale());
  if (layout_parent) map = parent_map.After(map);
  place.scale = map.scale;
  place.offset = map.offset;
  return place;
}

// The canvas must be the one given to PlaceIn, as the placement is in its reference units.
Rect RectTransform::ScreenRectOf(const Placement& place, const Canvas& canvas) {
  const Rect r = Map(Affine{place.scale, place.offset}, place.layout);
  const Vector2 a = canvas.ReferenceToScreen(r.min());
  const Vector2 b = canvas.ReferenceToScreen(r.max());
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Rect RectTransform::ParentRect(const Canvas& canvas) const { return ParentLayout(*this, canvas); }

Vector2 RectTransform::LayoutSize() const {
  if (!HasObject()) return {width, height};
  if (const Canvas* canvas = Canvas::Of(gameObject())) {
    const Rect r = LayoutRect(*canvas);
    return {r.width, r.height};
  }
  // Without a canvas there is no parent rectangle to stretch in, so the anchors play no part.
  return {width, height};
}

// The units depend on the case: relative to the pivot without an object, reference units in a
// canvas, world units otherwise.
Rect RectTransform::ReferenceRect() const {
  if (!HasObject()) return {-width * pivot.x, -height * pivot.y, width, height};
  if (const Canvas* canvas = Canvas::Of(gameObject())) return Map(ToReference(*this, *canvas), LayoutRect(*canvas));
  const Vector3 p = gameObject().position();
  const Vector3 s = gameObject().lossyScale();
  const Rect local{-width * pivot.x, -height * pivot.y, width, height};
  return Map(Affine{{s.x, s.y}, {p.x, p.y}}, local);
}

Rect RectTransform::ScreenRect() const {
  const Rect r = ReferenceRect();
  if (!HasObject()) return r;
  if (const Canvas* canvas = Canvas::Of(gameObject())) {
    const Vector2 a = canvas->ReferenceToScreen(r.min());
    const Vector2 b = canvas->ReferenceToScreen(r.max());
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  const Camera& camera = engine().camera();
  const Vector3 a = camera.WorldToScreenPoint(Vector3(r.min()));
  const Vector3 b = camera.WorldToScreenPoint(Vector3(r.max()));
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPx) const {
  const Rect rect = ScreenRect();
  // Rect::Contains accepts a zero-size rectangle at its own point, so the size is tested first to
  // keep a collapsed element from being hit.
  return rect.width > 0.0f && rect.height > 0.0f && rect.Contains(screenPx);
}

// The result is measured from the pivot in the element's unscaled units. True means only that the
// conversion worked; the point may lie outside the rectangle. On false, local is left untouched.
bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPx, Vector2& local) {
  if (!rect.HasObject()) return false;
  Affine map;
  Vector2 point;
  Vector2 pivot;
  if (const Canvas* canvas = Canvas::Of(rect.gameObject())) {
    map = ToReference(rect, *canvas);
    point = canvas->ScreenToReference(screenPx);
    pivot = PivotPoint(rect.LayoutRect(*canvas), rect.pivot);
  } else {
    const Vector3 p = rect.gameObject().position();
    const Vector3 s = rect.gameObject().lossyScale();
    map = Affine{{s.x, s.y}, {p.x, p.y}};
    point = rect.engine().camera().ScreenToWorldPoint(Vector3(screenPx)).xy();
  }
  // The map is inverted by dividing by its scale, which a zero or non-finite scale does not allow.
  if (map.scale.x == 0.0f || map.scale.y == 0.0f || !std::isfinite(map.scale.x) || !std::isfinite(map.scale.y)) {
    return false;
  }
  const Vector2 pivot_now = map.Apply(pivot);
  // With the pivot mapped to 100 and scale 2, a point at 130 is 15 from the pivot.
  local = {(point.x - pivot_now.x) / map.scale.x, (point.y - pivot_now.y) / map.scale.y};
  return true;
}

// The inverse of ScreenPointToLocalPointInRectangle: the offset from the pivot is added before the
// map, so it is scaled along with the element.
Vector2 RectTransform::LocalPointToScreen(Vector2 local) const {
  if (!HasObject()) return local;
  if (const Canvas* canvas = Canvas::Of(gameObject())) {
    const Affine map = ToReference(*this, *canvas);
    const Vector2 pivot = PivotPoint(LayoutRect(*canvas), this->pivot);
    return canvas->ReferenceToScreen(map.Apply(pivot + local));
  }
  const Vector3 p = gameObject().position();
  const Vector3 s = gameObject().lossyScale();
  const Vector3 world{p.x + local.x * s.x, p.y + local.y * s.y, p.z};
  return engine().camera().WorldToScreenPoint(world).xy();
}

}  // namespace engine
