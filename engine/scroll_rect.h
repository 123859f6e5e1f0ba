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
// the content is larger than the viewport (0 when it fits). An attached vertical scroll bar
// follows the vertical position. A changed position runs onValueChanged with it.
class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<Scrollbar> verticalScrollbar;
  bool horizontal = false;
  bool vertical = true;

  Vector2 normalizedPosition() const { return position_; }
  void SetNormalizedPosition(Vector2 position);
  float verticalNormalizedPosition() const { return position_.y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
  // Places the content again for the current position (after the content's size changed).
  void Refresh();

  NamedHandlers<Vector2> onValueChanged;

 private:
  Vector2 position_{0.0f, 1.0f};
};

}  // namespace engine
