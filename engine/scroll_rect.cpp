/*
 * Converts between a normalized position and the content's anchoredPosition. Drag and wheel events
 * work out a wanted offset, ScrollTo turns it into a normalized position, and
 * SetNormalizedPosition clamps, stores and places it through Refresh, so both kinds of input stop
 * at the same ends. position_ is the state that lasts; Refresh derives the offset from it and
 * brings the attached bar along.
 */
#include "engine/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/scrollbar.h"

namespace engine {
namespace {

float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  const Vector2 p{Unit(position.x), Unit(position.y)};
  // Compared after clamping, so pushing on past an end runs no handler. Refresh comes before the
  // handlers, which then find the content already in place.
  const bool changed = p.x != position_.x || p.y != position_.y;
  position_ = p;
  Refresh();
  if (changed) onValueChanged.Invoke(p);
}

Vector2 ScrollRect::Overflow() const {
  RectTransform* view = HasObject() ? gameObject().GetComponent<RectTransform>() : nullptr;
  RectTransform* moving = content.get();
  if (!view || !moving) return {};
  const Vector2 v = view->LayoutSize();
  const Vector2 c = moving->LayoutSize();
  return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

void ScrollRect::Refresh() {
  RectTransform* view = HasObject() ? gameObject().GetComponent<RectTransform>() : nullptr;
  RectTransform* moving = content.get();
  if (!view || !moving) return;
  const Vector2 v = view->LayoutSize();
  const Vector2 c = moving->LayoutSize();
  const Vector2 over = Overflow();
  if (horizontal) moving->anchoredPosition.x = -over.x * position_.x;
  // With content 500 high in a view of 200 the overflow is 300: position 1 gives offset 0, 0.5
  // gives 150 and 0 gives 300.
  if (vertical) moving->anchoredPosition.y = over.y * (1.0f - position_.y);
  if (Scrollbar* bar = verticalScrollbar.get()) {
    // A view of 200 over content of 500 gives a handle of 0.4; content shorter than the view gives
    // more than 1, which SetSize clamps.
    bar->SetSize(c.y > 0.0f ? v.y / c.y : 1.0f);
    bar->SetValue(position_.y);
  }
}

void ScrollRect::ScrollTo(Vector2 offset) {
  const Vector2 over = Overflow();
  Vector2 p = position_;
  // A content that fits keeps its place; NaN reads as the start.
  if (horizontal && over.x > 0.0f) p.x = -offset.x / over.x;
  // The inverse of Refresh: offset 75 of an overflow of 300 gives 0.75.
  if (vertical && over.y > 0.0f) p.y = 1.0f - offset.y / over.y;
  SetNormalizedPosition(p);
}

bool ScrollRect::ToViewport(Vector2 screenPx, Vector2& local) const {
  const RectTransform* view = HasObject() ? gameObject().GetComponent<RectTransform>() : nullptr;
  return view && RectTransform::ScreenPointToLocalPointInRectangle(*view, screenPx, local);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  if (!content || !ToViewport(event.pressPosition, drag_from_)) return;
  // Places the content for position_ first, so the drag does not start from an outdated offset.
  Refresh();
  content_from_ = content->anchoredPosition;
  dragging_ = true;
  OnDrag(event);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  Vector2 now;
  if (!dragging_ || !content || !ToViewport(event.position, now)) return;
  // Measured from the press and not from the previous event, so movement beyond an end does not
  // add up.
  ScrollTo(content_from_ + (now - drag_from_));
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
  // The last pointer place is applied while dragging_ is still set, as OnDrag ignores events
  // without it.
  OnDrag(event);
  dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  if (!content) return;
  Refresh();
  const Vector2 at = content->anchoredPosition;
  const float s = std::isfinite(scrollSensitivity) ? scrollSensitivity : 0.0f;
  // Turned away from the player (y > 0) the view goes towards the list's start: the content moves
  // down, or right in a view that scrolls sideways only, which takes the wheel's turn as well.
  const float along = vertical ? event.scrollDelta.x : event.scrollDelta.x - event.scrollDelta.y;
  ScrollTo({at.x - along * s, at.y - event.scrollDelta.y * s});
}

}  // namespace engine
