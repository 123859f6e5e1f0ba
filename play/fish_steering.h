#pragma once

#include <cstdint>

#include "play/fish_body.h"

namespace engine {
class Random;
}

// The wandering of a body that swims by itself (FishBody: the sea's herd fish, the bosses, the main
// menu's fish): it reads and writes the body's speed, speedX, speedY, rotation, _destRotation and
// changeDirCounter. A FishSteering is cheap and is made where it is needed.
//
// Contract:
// - Headings are degrees; `rotation` stays inside (-360, 360) (fmod, truncating toward zero).
// - SetDirection(deg) heads towards deg: the speeds become speed x (cos, sin) of deg, times the
//   steering's scales (the sea: the screen ratios; the menu and the chrono fish: 1). A pending turn
//   moves with the wrap of the heading, so a destination beyond +-360 is still reached in a few steps.
// - ChangeDirection(kNoTurn) decides by itself: one draw in [0, 300); 13 or 14 mod 15 starts a turn
//   of (draw mod 10) degrees, to the left when another draw mod 10 is below 6; then a new countdown
//   of 2 to 5 frames (NewCountdown). Any other value is SetDirection(deg) and keeps the countdown.
// - Step(y, height, lo, hi) is the frame's steering, after the owner moved the body: a pending turn
//   advances 0.1 degree (landing on its end, which ends the turn); else the countdown runs down and,
//   when it has run out or the body is within 10 pixels of the top or bottom edge (y in screen
//   pixels, height the screen's), the speed drifts by a draw in [-0.1, 0.1], is kept within the
//   type's limits [lo, hi] (either order), and ChangeDirection(kNoTurn) decides again. It returns
//   true when the speed was drawn, so the owner can set its animation speed.
// - Every draw goes through the given generator, in the order above.
class FishSteering {
 public:
  // The value of the destination while no turn is pending, and ChangeDirection's "decide yourself".
  static constexpr float kNoTurn = FishBody::kNoTurn;

  FishSteering(FishBody& body, engine::Random& random, float scaleX = 1.0f, float scaleY = 1.0f)
      : body_(body), random_(random), scaleX_(scaleX), scaleY_(scaleY) {}

  void SetDirection(float deg);
  void ChangeDirection(float deg);
  // A new countdown of 2 to 5 frames (one draw in [1000, 2000)).
  void NewCountdown();
  bool Step(float y, float screenHeight, float speedLo, float speedHi);

 private:
  FishBody& body_;
  engine::Random& random_;
  float scaleX_;
  float scaleY_;
};
