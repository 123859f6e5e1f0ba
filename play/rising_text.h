#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vector.h"

// A rising text: a text mesh that rises, grows and fades out. Nothing in the game creates one.
class RisingText : public engine::Component {
 public:
  engine::Vector3 crds_delta;   // rise per second
  engine::Vector2 maxScale;     // never read
  float time_remain = 1.0f;
  float life_loss = 1.0f;       // how fast time_remain falls per second
  engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};

  // position = pos, text = points, life_loss = 1 / duration (a duration of 0 or less leaves it),
  // rise = (0, rise_speed, 0).
  void setup(const std::string& points, float duration, float rise_speed, engine::Vector3 pos);

  // time_remain = 1 and life_loss = 3 (replacing what setup set).
  void Start() override;
  void Update() override;
};
