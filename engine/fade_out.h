#pragma once

#include "engine/component.h"

namespace engine {

// Fades the sprite renderer of its object out: its colour's alpha keeps what it is on its first
// frame for `delay` seconds of frame time, then goes linearly to 0 over `seconds`, and stays at 0.
// The colour's other channels are left as they are.
class FadeOut : public Component {
 public:
  float delay = 0.0f;
  float seconds = 1.0f;

  void Start() override;
  void Update() override;

 private:
  float from_ = 1.0f;
  float elapsed_ = 0.0f;
};

}  // namespace engine
