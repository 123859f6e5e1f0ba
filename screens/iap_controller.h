#pragma once

#include <string_view>

#include "engine/component.h"

// The shop button's animation: at the animation's end its sprite renderer is switched off.
class IAPController : public engine::Component {
 public:
  void StopMe();
  void StartMe() {}
  void OnAnimationEvent(std::string_view name) override;
};
