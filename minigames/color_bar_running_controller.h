#pragma once

#include <cstdint>

#include "engine/component.h"

// A light that runs along the edges of a 100 x 100 pixel square whose top-left corner is where it
// starts: right, down, left, up, and again, `offset` world units a frame. A turn is tested on the
// screen position after the step, so the light may overshoot a corner by less than one step.
class ColorBarRunningController : public engine::Component {
 public:
  enum class DirectionStruct : std::int32_t { right = 0, down = 1, left = 2, up = 3 };

  float beginX = 0.0f;
  float endX = 0.0f;
  float beginY = 0.0f;
  float endY = 0.0f;
  float offset = 0.05f;
  DirectionStruct direction = DirectionStruct::right;

  void Start() override;
  void Update() override;
};
