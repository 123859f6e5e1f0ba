#pragma once

#include "engine/component.h"

namespace engine {

// Stacks the active children of its element one under another, from its top edge down, each
// centred across it, `spacing` apart, in sibling order; its own height becomes what they take
// (`padding` above the first and below the last), so that a scroll view over it (a ScrollRect
// on its parent whose content it is) reaches the last child. A list's rows are simply placed
// under it, as they come, and it lays them out on the interface pass of each frame, before the
// frame is drawn, or at once through Layout(). A child without a RectTransform takes no place.
class VerticalLayout : public Component {
 public:
  float spacing = 0.0f;
  float padding = 0.0f;

  // Places the children and sizes the element now; refreshes the scroll view of the parent.
  void Layout();
  void OnGUI() override { Layout(); }
};

}  // namespace engine
