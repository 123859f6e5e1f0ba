/*
 * Fills a seat's gauge on demand and drains it from a repeating routine, switching full-power mode
 * on at the top and off at the bottom. The fill is kept in the image, not in a field here, so the
 * threshold tests read back the clamped value. IncreasePower, BeginCalc and SetAmount go through
 * EnsureReady because they may run before Start.
 */
#include "play/power_ctrl.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/game_update.h"

namespace {

// The x2 badge on each seat's gauge.
const engine::WiredName kBadge{
    {"game"}, {"DownLeft/Power", "DownRight/Power", "TopLeft/Power", "TopRight/Power"}, "num_3"};

constexpr float kTick = 0.1f;

}  // namespace

void PowerCtrl::Start() { EnsureReady(); }

void PowerCtrl::EnsureReady() {
  if (ready_ || !HasObject()) return;
  // Set even when the image or badge turns out to be missing, so the look-up and the reset to 0
  // happen once. Without an object the call has already returned, and a later one tries again.
  ready_ = true;
  auto* image = gameObject().GetComponent<engine::Image>();
  img = image ? image->ref<engine::Image>() : engine::Ref<engine::Image>();
  SetFill(0.0f);
  engine::GameObject* badge = kBadge.Below(gameObject());
  auto* renderer = badge ? badge->GetComponent<engine::SpriteRenderer>() : nullptr;
  sr = renderer ? renderer->ref<engine::SpriteRenderer>() : engine::Ref<engine::SpriteRenderer>();
  ShowBadge(false);
  StartTick(kTick);
}

float PowerCtrl::fill() const { return img ? img->fillAmount() : 0.0f; }

void PowerCtrl::SetFill(float value) {
  if (img) img->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void PowerCtrl::ShowBadge(bool shown) {
  if (sr) sr->SetEnabled(shown);
}

void PowerCtrl::StartTick(float waitTime) {
  // One tick per gauge: a running one is kept, whatever isStart says.
  if (tick_ != 0 && engine().scheduler().IsRunning(tick_)) return;
  tick_ = StartRoutine(WaitAndBackToNormal(waitTime));
}

void PowerCtrl::IncreasePower(float delta) {
  EnsureReady();
  if (isFullPower) return;
  // From 0.95, a delta of 0.1 is clamped to 1, which still meets the test below and starts the
  // mode.
  SetFill(fill() + delta);
  if (fill() >= 1.0f) ActiveFullPowerMode();
}

void PowerCtrl::ActiveFullPowerMode() {
  GameUpdate::Instance().ChangeFullPowerModeForShooter(m_shooter, true);
  isFullPower = true;
  ShowBadge(true);
  GameUpdate::Instance().changeMusic("x2Music");
}

void PowerCtrl::EndFullPowerMode() {
  // The flag is cleared before the music call, so this seat no longer counts when the music is
  // chosen.
  GameUpdate::Instance().ChangeFullPowerModeForShooter(m_shooter, false);
  isFullPower = false;
  ShowBadge(false);
  GameUpdate::Instance().changeMusic();
}

void PowerCtrl::BeginCalc() {
  EnsureReady();
  SetFill(0.0f);
  ShowBadge(false);
  StartTick(kTick);
}

void PowerCtrl::SetAmount(float amount) {
  EnsureReady();
  SetFill(amount);
}

void PowerCtrl::DecreasePower() { StartTick(kTick); }

engine::Routine PowerCtrl::WaitAndBackToNormal(float waitTime) {
  isStart = true;
  for (;;) {
    co_await engine::WaitForSeconds{waitTime};
    if (isFullPower) {
      // At the default 0.008 a tick, a full gauge lasts about 125 ticks, or 12.5 s with the 0.1 s
      // tick.
      SetFill(fill() - decreaseAmountWhenFull);
      if (fill() <= 0.0f) EndFullPowerMode();
    } else {
      SetFill(fill() - decreaseAmount);
    }
  }
}

void PowerCtrl::OnDisable() {
  // Hiding the seat block cancels the tick; the next BeginCalc starts a new one.
  isStart = false;
  tick_ = 0;
}
