#pragma once

#include "engine/component.h"
#include "engine/named_handlers.h"

namespace engine {

// A check box. A click (pointer or Click()) flips it while interactable and active; setting a new
// value runs onValueChanged with it, setting the same value runs nothing.
class Toggle : public Component {
 public:
  bool interactable = true;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on);
  // Sets the value without running the handlers (a builder's initial state).
  void SetIsOnWithoutNotify(bool on) { is_on_ = on; }
  // Flips the value when interactable and active; returns whether it did.
  bool Click();

  void OnPointerClick(const PointerEvent& event) override;

  NamedHandlers<bool> onValueChanged;

 private:
  bool is_on_ = true;
};

}  // namespace engine
