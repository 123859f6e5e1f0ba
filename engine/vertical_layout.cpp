/*
 * Stacks the element's active children from a running offset `y`, then writes the total back as
 * its own height. The parent's scroll view is refreshed only when that height changes.
 */
#include "engine/vertical_layout.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scroll_rect.h"

namespace engine {

void VerticalLayout::Layout() {
  if (!HasObject()) return;
  GameObject& self = gameObject();
  auto* own = self.GetComponent<RectTransform>();
  if (!own) return;
  float y = padding;
  bool first = true;
  for (GameObject* child : self.children()) {
    if (!child->activeSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect) continue;
    if (!first) y += spacing;
    first = false;
    rect->SetAnchor({0.5f, 1.0f});
    rect->pivot = {0.5f, 1.0f};
    // With padding 4, spacing 2 and heights 10 and 20, the children sit at -4 and -16 and the
    // height becomes 40.
    rect->anchoredPosition = {0.0f, -y};
    y += rect->height;
  }
  const float height = y + padding;
  if (own->height == height) return;
  own->height = height;
  GameObject* view = self.parent();
  auto* scroll = view ? view->GetComponent<ScrollRect>() : nullptr;
  if (scroll && scroll->content.get() == own) scroll->Refresh();
}

}  // namespace engine
