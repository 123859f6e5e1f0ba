#pragma once

#include "engine/component.h"

// The lever of a mini-game decoration: pressed, its animator's bool "Pressed" turns true and stays.
class SpinStickController : public engine::Component {
 public:
  void onStickDown();
};
