#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"
#include "play/pending_win.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

// The lucky wheel of the play screen's lucky-wheel panel, on the wheel sprite "luckywheel": 24
// sectors of 15 degrees by the wheel's z angle (kept in [0, 360)). A spin costs one of the user's
// spins, starts at 3, 4 or 5 degrees a frame, slows by 0.01 degrees a frame each frame, and pays
// the sector under the pointer when it stops: points to the user's seat (kind Spin), 1 to 3 extra
// spins, or nothing. A spin with no spins left is refused, whatever the spin button shows. A spin
// still turning when the play is left is a pending win: it is turned to its stop at once and paid.
class LuckyWheelController : public engine::Component, public PendingWin {
 public:
  // The prizes of GetScore below 0.
  static constexpr std::int32_t kOneSpin = -1;
  static constexpr std::int32_t kNothing = -2;
  static constexpr std::int32_t kTwoSpins = -3;
  static constexpr std::int32_t kThreeSpins = -4;

  engine::Vector3 rotationVec{0.0f, 0.0f, 50.0f};
  float v0 = 0.0f;
  float a = -0.01f;
  float t = 1.0f;
  float v = 0.0f;
  std::int32_t curStep = 0;
  bool isSpinning = false;

  // The panel's objects, set by the scene: "btnSpinWheel", the panel's close button,
  // "CurrentBonusBlink" (with its animator of the state "textBlinking"), "CurrentSpin" and
  // "CurrentScore".
  engine::Ref<engine::Button> btnSpinWheel;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Text> CurrentBonusBlink;
  engine::Ref<engine::Animator> CurrentBonusBlinkAnimator;
  engine::Ref<engine::Text> CurrentSpin;
  engine::Ref<engine::Text> CurrentScore;

  // The prize of a z angle: the points, or kOneSpin, kNothing, kTwoSpins, kThreeSpins; 0 for an
  // angle outside [0, 360).
  static std::int32_t ScoreOfAngle(float angle);

  // The lucky-wheel panel opens: the wheel at rest, the buttons by the spin count.
  void Setup();
  // The spin button: ignored while the wheel turns and refused with no spin left.
  void OnClickSpin();
  std::int32_t GetScore() const;
  void ShowButtonSpin();
  void HideButtonSpin();
  void ShowQuitButton();
  void AddBonusScore() {}

  // A spin still turning is turned to its stop at once (the frames it has left) and paid, once.
  void CreditPending() override;

  void Start() override;
  void Update() override;

 private:
  // One frame of a spin: the speed falls by a step and the wheel turns by it; in its slow last
  // part the tick plays (when `tick`) at each new sector.
  void Turn(bool tick);
  void Pay();
};
