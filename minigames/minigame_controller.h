#pragma once

#include "engine/component.h"

// A mini-game overlay that removes itself.
class MinigameController : public engine::Component {
 public:
  // Bound to a button of the overlay: destroys the overlay's object.
  void gotoMaingame();
};
