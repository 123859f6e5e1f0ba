#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/vector.h"

// The money-back effect, made from the catalogue template `moneyBack` when the play starts and
// parked outside the screen; StartRun would fly it to the user's seat score label, but nothing in
// the game starts it, so it stays `done` outside the screen.
class moneyBackController : public engine::Component {
 public:
  enum MoneyBackEffectState : std::int32_t { idle = 0, done = 1, run = 2 };

  engine::Vector3 outOfScreenPos;
  engine::Vector3 endPos;
  float moveSpeed = 0.0f;
  MoneyBackEffectState state = idle;

  // Parks the effect at (WorldSize.x + 1, WorldSize.y + 1) and finds endPos: the world position of
  // "gunBar/txtScore" of the user's seat block, (0, 0, 0) without one.
  void Init();
  void StartRun(engine::Vector3 fromPos);
  void Reset();
  // The x of the position is greater than Util::WorldSize.x.
  bool IsOutOfScreen() const;
  // The per-frame step.
  void ReturnMoney();

  void Update() override { ReturnMoney(); }
};
