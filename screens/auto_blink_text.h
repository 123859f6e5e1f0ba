#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"

// A text that steps through blue, red, green, yellow, white and cyan, one colour every
// m_duration / 0.25 frames (the countdown is per frame, not per second).
class AutoBlinkText : public engine::Component {
 public:
  engine::Ref<engine::Text> m_autoBlinkText;
  float m_duration = 1.0f;
  int m_currentColorIndex = 0;
  float m_count = 0.0f;

  static engine::Color ColorAt(int index);

  void Start() override;
  void Update() override;
};
