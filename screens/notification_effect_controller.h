#pragma once

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vector.h"

enum class NotificationEffect { LeftRight = 0, FadeUp = 1 };

// A notice that moves right and back (LeftRight, optionally looping) or rises while fading and then
// empties its text (FadeUp). Step 0 goes, 1 returns, 2 stops; startEffect() runs it again.
class NotificationEffectController : public engine::Component {
 public:
  NotificationEffect m_effect = NotificationEffect::LeftRight;
  bool IsLoop = false;
  engine::Vector3 DeltaRange;
  float MoveSpeed = 0.0f;  // local units per frame
  engine::Vector3 DefaultPos;
  engine::Color DefaultColor;
  float DeltaAlpha = 0.0f;
  engine::Vector3 TargetPos;
  int m_currStep = 0;

  void startEffect() { m_currStep = 0; }

  void Start() override;
  void Update() override;

 private:
  engine::Vector3 Local() const;
  void SetLocal(engine::Vector3 p);
};
