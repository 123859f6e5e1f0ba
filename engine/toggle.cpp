/*
 * Flips and reports the check box's value, storing it before the handlers run, so isOn() agrees
 * inside them.
 */
#include "engine/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  is_on_ = on;
  onValueChanged.Invoke(on);
}

bool Toggle::Click() {
  if (!interactable || !HasObject() || !isActiveAndEnabled()) return false;
  SetIsOn(!is_on_);
  return true;
}

void Toggle::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
