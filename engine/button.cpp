/*
 * Runs the click handlers for pointer clicks and direct calls alike, both gated by IsClickable.
 */
#include "engine/button.h"

namespace engine {

bool Button::IsClickable() const { return interactable && HasObject() && isActiveAndEnabled(); }

bool Button::Click() {
  if (!IsClickable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
