#pragma once

#include "engine/component.h"
#include "engine/named_handlers.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {

class RectTransform;
class Scrollbar;

// A scroll view: its own RectTransform is the viewport, `content` the moving child. The normalized
// position (0..1 per axis; x 0 = left, y 1 = top, as lists start at the top) places the content:
// content.anchoredPosition = -(overflow x nx, -overflow y (1 - ny)) where overflow is how much
// the content is larger than the viewport (0 when it fits), so a content anchored at the
// viewport's top-left shows its top-left at the position (0, 1). An attached vertical scroll bar
// follows the vertical position. A changed position runs onValueChanged with it.
//
// The pointer moves it as a player expects (EventSystem delivers the events): a drag that starts
// anywhere in the viewport, on a row or a button inside it included, carries the content along
// with the pointer, and the mouse wheel over it moves the content by `scrollSensitivity` a notch
// (turned away from the player: towards the top). Both stop at the content's ends.
class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<Scrollbar> verticalScrollbar;
  bool horizontal = false;
  bool vertical = true;
  // Viewport units the content moves for one notch of the wheel.
  float scrollSensitivity = 40.0f;

  Vector2 normalizedPosition() const { return position_; }
  void SetNormalizedPosition(Vector2 position);
  float verticalNormalizedPosition() const { return position_.y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
  // Places the content again for the current position (after the content's size changed).
  void Refresh();
  // Places the content at `offset` (its anchoredPosition along the axes that scroll), kept
  // between the content's two ends.
  void ScrollTo(Vector2 offset);
  bool dragging() const { return dragging_; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

  NamedHandlers<Vector2> onValueChanged;

 private:
  // How far the content is larger than the viewport, per axis (0 when it fits).
  Vector2 Overflow() const;
  // The screen point in the viewport's units, relative to its pivot; false when it has none.
  bool ToViewport(Vector2 screenPx, Vector2& local) const;

  Vector2 position_{0.0f, 1.0f};
  bool dragging_ = false;
  Vector2 drag_from_;     // the press, in viewport units
  Vector2 content_from_;  // the content's offset at the press
};

}  // namespace engine
