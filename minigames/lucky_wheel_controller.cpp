/*
 * Spins a prize wheel at a speed that falls linearly and pays the sector it stops on. A click
 * charges a spin and sets the speed; Update then turns the wheel frame by frame until the speed
 * drops below zero, and pays in that same frame. Leaving early runs the remaining frames in one
 * loop. The speed and the spinning flag together hold the state: a negative speed with the flag
 * still set means stopped but unpaid.
 */
#include "minigames/lucky_wheel_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "state/constant.h"

namespace {

// Indexed by the z angle divided by 15: 47 degrees gives index 3, 700 points. Negative entries are
// prize codes, not points.
constexpr std::array<std::int32_t, 24> kSectors{
    450, 100, 300, 700, LuckyWheelController::kOneSpin, 850, 550, 150,
    650, 1000, LuckyWheelController::kNothing, 5000, 400, 250, 500, 750,
    LuckyWheelController::kTwoSpins, 900, 350, 200, 600, 800, LuckyWheelController::kThreeSpins, 950};

// The z angle in [0, 360).
float Normalised(float angle) {
  // fmod keeps the sign, so -10 stays -10 here and becomes 350 below.
  float z = std::fmod(angle, 360.0f);
  if (z < 0.0f) z += 360.0f;
  if (z >= 360.0f) z = 0.0f;  // a tiny negative angle rounds up to 360
  return z;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

std::int32_t LuckyWheelController::ScoreOfAngle(float angle) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(angle >= 0.0f && angle < 360.0f)) return 0;
  const auto sector = static_cast<std::size_t>(angle / 15.0f);
  return sector < kSectors.size() ? kSectors[sector] : 0;
}

std::int32_t LuckyWheelController::GetScore() const { return ScoreOfAngle(gameObject().localEulerZ()); }

void LuckyWheelController::Start() {
  // With the default values this is -0.01, and a negative speed is what Update takes as a wheel at
  // rest.
  v = v0 + a * t;
  isSpinning = false;
}

void LuckyWheelController::Setup() {
  v0 = 0.0f;
  isSpinning = false;
  if (PlayerController::getPlayerSpin() > 0) {
    ShowButtonSpin();
  } else {
    HideButtonSpin();
  }
  // Must follow HideButtonSpin, which also switches the close button off.
  ShowQuitButton();
  SetText(CurrentBonusBlink, "Mời bạn quay thưởng!");
}

void LuckyWheelController::OnClickSpin() {
  if (v > 0.0f || isSpinning) return;
  // The button is off without spins, but a spin with none left is never free.
  if (PlayerController::getPlayerSpin() <= 0) {
    HideButtonSpin();
    ShowQuitButton();
    return;
  }
  v0 = static_cast<float>(engine().random().Range(3, 6));
  t = 1.0f;
  v = v0 + a;
  PlayerController::setPlayerSpin(PlayerController::getPlayerSpin() - 1);
  SetText(CurrentSpin, "Lượt quay: " + std::to_string(PlayerController::getPlayerSpin()));
  curStep = static_cast<std::int32_t>(gameObject().localEulerZ() / 15.0f);
  isSpinning = true;
  HideButtonSpin();
}

void LuckyWheelController::ShowButtonSpin() {
  if (btnSpinWheel) btnSpinWheel->interactable = true;
}

void LuckyWheelController::HideButtonSpin() {
  if (btnSpinWheel) btnSpinWheel->interactable = false;
  if (btnClose) btnClose->interactable = false;
}

void LuckyWheelController::ShowQuitButton() {
  if (btnClose) btnClose->interactable = true;
}

void LuckyWheelController::Turn(bool tick) {
  rotationVec.z = v;
  t += 1.0f;
  // Computed afresh from v0, so rounding does not build up. From a start of 3 the first turn has t
  // = 2 and v = 2.98.
  v = v0 + t * a;
  engine::GameObject& wheel = gameObject();
  wheel.SetLocalEulerZ(Normalised(wheel.localEulerZ() - v));
  // Below 1.5 degrees a frame a 15-degree sector lasts more than ten frames, so the ticks stay
  // apart.
  if (v < 1.5f) {
    const auto step = static_cast<std::int32_t>(wheel.localEulerZ() / 15.0f);
    if (step != curStep) {
      curStep = step;
      if (tick) GameUpdate::Instance().PlaySoundSpin();
    }
  }
}

void LuckyWheelController::Update() {
  if (v >= 0.0f) Turn(true);
  // Turn may just have taken v below zero, so the prize is paid in the frame of the stop; Pay
  // clears isSpinning, which keeps it to once.
  if (v < 0.0f && isSpinning) Pay();
}

void LuckyWheelController::CreditPending() {
  if (!isSpinning) return;
  // The frames the spin has left, without their ticks: the wheel stops where it would have (a
  // spin lasts 100 frames per degree of its start speed; the bound only guards a speed that would
  // never fall).
  for (int frame = 0; v >= 0.0f && frame < 100000; ++frame) Turn(false);
  // Leaves the wheel at rest even if the bound ended the loop; otherwise Update would go on
  // turning it.
  v = std::min(v, -0.01f);
  Pay();
}

void LuckyWheelController::Pay() {
  const std::int32_t prize = GetScore();
  auto blink = [this] {
    if (CurrentBonusBlinkAnimator) CurrentBonusBlinkAnimator->Play("textBlinking");
  };
  auto moreSpins = [&](std::int32_t spins, const char* text) {
    SetText(CurrentBonusBlink, text);
    if (spins > 0) PlayerController::setPlayerSpin(PlayerController::getPlayerSpin() + spins);
  };
  if (prize < 0) {
    switch (prize) {
      case kThreeSpins: moreSpins(3, "Bạn được cộng thêm 3 lần quay."); break;
      case kTwoSpins: moreSpins(2, "Bạn được cộng thêm 2 lần quay."); break;
      case kNothing: moreSpins(0, "Lượt quay này bạn không được điểm."); break;
      default: moreSpins(1, "Bạn được cộng thêm 1 lần quay."); break;
    }
    SetText(CurrentSpin, "Lượt quay: " + std::to_string(PlayerController::getPlayerSpin()));
    blink();
  } else {
    SetText(CurrentBonusBlink, "Bạn vừa được cộng " + std::to_string(prize) + " điểm!!!");
    blink();
    Constant::ChangeScoreByShooter(PlayerController::m_posShooter, prize, Constant::Spin);
    SetText(CurrentScore, "Số điểm hiện tại: " + std::to_string(PlayerController::getPlayerScore()));
    SetText(CurrentSpin, "Lượt quay: " + std::to_string(PlayerController::getPlayerSpin()));
  }
  isSpinning = false;
  // Asked after the prize is added, so a last spin that wins more spins turns the button on again.
  if (PlayerController::getPlayerSpin() > 0) ShowButtonSpin();
  ShowQuitButton();
  GameUpdate::Instance().PlaySoundDone();
}
