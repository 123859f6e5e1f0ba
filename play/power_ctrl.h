#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scheduler.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

// The power gauge of a seat block, on its child "Power": a fill image from 0 to 1 (the object's own
// engine::Image) and the x2 badge (the sprite of the child "num_3"). Shots of the seat fill it by
// Constant::timeCoinCost[gun] / 100000; when it reaches 1 the seat enters full-power mode (its
// bullets carry bonus time 2, the badge shows, "x2Music" plays); the gauge then drains 0.008 every
// 0.1 s and the mode ends when it is empty. Outside full-power mode it drains `decreaseAmount` every
// 0.1 s (the cannons set 0.001 after 2 s without a shot). The callers use it only while
// Constant::isUsingNewFeature is on. All arithmetic is 32-bit float; every fill write is clamped.
//
// The gauge makes itself ready (image and badge found, fill 0, one tick) on its first use, so a
// computer player may call BeginCalc or SetAmount before the gauge's own Start. At most one tick
// runs per gauge; it stops when the seat block is hidden.
class PowerCtrl : public engine::Component {
 public:
  engine::Ref<engine::Image> img;
  // The seat of the gauge, set by the cannon that owns the seat.
  std::int32_t m_shooter = 0;
  engine::Ref<engine::SpriteRenderer> sr;
  float decreaseAmount = 0.0f;
  float decreaseAmountWhenFull = 0.008f;
  bool isFullPower = false;
  bool isStart = false;

  void Start() override;

  // Nothing in full-power mode; else fill += delta and, at 1 or more, ActiveFullPowerMode.
  void IncreasePower(float delta);
  // The seat's full-power flag in GameUpdate, the badge and the full-power music.
  void ActiveFullPowerMode();
  // Clears the flag, hides the badge, and lets the normal music return unless another seat is still
  // in full-power mode.
  void EndFullPowerMode();
  // Fill 0, badge hidden, and the tick started when it is not running.
  void BeginCalc();
  // Fill = the value (clamped).
  void SetAmount(float fill);
  // The gauge tick: every waitTime seconds, drains (see the class comment). Never ends by itself.
  engine::Routine WaitAndBackToNormal(float waitTime);

  // Kept operations that nothing in the game calls.
  void DecreasePower();
  void StopCalc() { isStart = false; }
  void SetShooter(std::int32_t shooter) { m_shooter = shooter; }
  void SetDecreaseAmount(float amount) { decreaseAmount = amount; }
  bool IsFullPowerMode() const { return isFullPower; }

  // The current fill (0 before the image is found).
  float fill() const;

  void OnDisable() override;

 private:
  // Finds the image and badge once (fill 0, badge hidden).
  void EnsureReady();
  void SetFill(float value);
  void StartTick(float waitTime);
  void ShowBadge(bool shown);

  bool ready_ = false;
  engine::Scheduler::Id tick_ = 0;
};
