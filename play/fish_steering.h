#pragma once

#include <cstdint>

namespace engine {
class Random;
}

// The wandering of a fish that swims by itself: the sea's herd fish, the main menu's fish and the
// bosses. It steers the owner's own members (bound by reference in a Course), so the owner keeps
// its fields and their names; a FishSteering is cheap and is made where it is needed.
//
// Contract:
// - Headings are degrees; `rotation` stays inside (-360, 360) (fmod, truncating toward zero).
// - SetDirection(deg) heads towards deg: the speeds become speed x (cos, sin) of deg, times the
//   course's scales (the sea: the screen ratios; the menu: 1). A pending turn moves with the wrap
//   of the heading, so a destination beyond +-360 is still reached in a few steps.
// - ChangeDirection(kNoTurn) decides by itself: one draw in [0, 300); 13 or 14 mod 15 starts a turn
//   of (draw mod 10) degrees, to the left when another draw mod 10 is below 6; then a new countdown
//   of 2 to 5 frames (NewCountdown). Any other value is SetDirection(deg) and keeps the countdown.
// - Step(y, height, lo, hi) is the frame's steering, after the owner moved the fish: a pending turn
//   advances 0.1 degree (landing on its end, which ends the turn); else the countdown runs down and,
//   when it has run out or the fish is within 10 pixels of the top or bottom edge (y in screen
//   pixels, height the screen's), the speed drifts by a draw in [-0.1, 0.1], is kept within the
//   type's limits [lo, hi] (either order), and ChangeDirection(kNoTurn) decides again. It returns
//   true when the speed was drawn, so the owner can set its animation speed.
// - Every draw goes through the given generator, in the order above.
class FishSteering {
 public:
  // The value of the destination while no turn is pending, and ChangeDirection's "decide yourself".
  static constexpr float kNoTurn = -1000.0f;

  // The owner's members that the steering reads and writes.
  struct Course {
    float& speed;
    float& speedX;
    float& speedY;
    float& rotation;
    float& destRotation;
    std::int32_t& changeDirCounter;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
  };

  FishSteering(Course course, engine::Random& random) : course_(course), random_(random) {}
  // The steering of a fish whose members bear the fish controllers' names: speed, speedX, speedY,
  // rotation, _destRotation and changeDirCounter.
  template <class Fish>
  static FishSteering Of(Fish& fish, engine::Random& random, float scaleX = 1.0f, float scaleY = 1.0f) {
    return FishSteering({fish.speed, fish.speedX, fish.speedY, fish.rotation, fish._destRotation, fish.changeDirCounter,
                         scaleX, scaleY},
                        random);
  }

  void SetDirection(float deg);
  void ChangeDirection(float deg);
  // A new countdown of 2 to 5 frames (one draw in [1000, 2000)).
  void NewCountdown();
  bool Step(float y, float screenHeight, float speedLo, float speedHi);

 private:
  Course course_;
  engine::Random& random_;
};
