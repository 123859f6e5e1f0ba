/*
 * Splits a number into digit sprites on its first frame, then waits for an animation event to
 * remove it. Show stores the number through SetNumber, and Start reads it once, so a number set
 * after Start no longer changes the slots. For a level bonus the same object also carries a
 * payment: the end of the animation, a pause, destruction and CreditPending can each trigger it,
 * and credited_ keeps it to one.
 */
#include "play/score_effect_controller.h"

#include <cstddef>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// The largest number the seven slots hold; a larger one shows it.
constexpr std::int32_t kLargestShown = 9'999'999;

engine::SpriteRenderer* SlotRenderer(engine::GameObject& popup, std::string_view name) {
  engine::GameObject* slot = popup.Find(name);
  return slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void ShowSprite(engine::SpriteRenderer* slot, const std::string& sprite) {
  if (!slot) return;
  // The slot is switched on as well, since a renderer that is disabled in the template would stay
  // hidden with its new sprite.
  slot->sprite = sprite;
  slot->SetEnabled(true);
}

}  // namespace

ScoreEffectController* ScoreEffectController::Show(engine::Engine& engine, engine::Vector3 position,
                                                   std::int32_t number, bool levelUp) {
  const std::string& path = PrefabManager::Instance().scoreNumber;
  if (path.empty()) return nullptr;
  engine::GameObject* object = engine.Instantiate(path);
  if (!object) return nullptr;
  object->SetPosition(position);
  object->SetEulerZ(0.0f);
  auto* popup = object->GetComponent<ScoreEffectController>();
  if (popup) popup->SetNumber(number, levelUp);
  return popup;
}

void ScoreEffectController::SetNumber(std::int32_t _num, bool isLevelUp) {
  m_num = _num;
  // Passing false does not take the mark away, so a pop-up that has become a level bonus still
  // owes its credit.
  if (isLevelUp) _isLevelUpBonus = true;
}

void ScoreEffectController::PlayBiggerAnim() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play("scoreAppearBigger");
}

void ScoreEffectController::DestroyMe() {
  engine().Destroy(gameObject());
  // OnDestroy credits too, so the bonus is paid once whichever of the two comes first.
  if (_isLevelUpBonus) CreditLevelBonus();
}

void ScoreEffectController::CreditLevelBonus() {
  if (credited_) return;
  credited_ = true;
  Constant::ChangeScoreByShooter(PlayerController::m_posShooter, m_num, Constant::UpLevel);
}

// The limits are symmetric about the origin, so WorldSize acts as half the visible extent. With
// s.x = 9, an x of 10 becomes 6.5 and an x of -8 becomes -6.5. If s.x were under 2.5 the left
// limit would win, being tested after the right one.
void ScoreEffectController::HoldInsideScreen(engine::GameObject& object) {
  const engine::Vector2 s = Util::WorldSize;
  engine::Vector3 p = object.position();
  if (p.x > s.x - 2.5f) p = {s.x - 2.5f, p.y, 0.0f};
  if (p.y > s.y - 2.5f) p = {p.x, s.y - 2.5f, 0.0f};
  if (p.x < 2.5f - s.x) p = {2.5f - s.x, p.y, 0.0f};
  if (p.y < 2.5f - s.y) p = {p.x, 2.5f - s.y, 0.0f};
  object.SetPosition(p);
}

void ScoreEffectController::Start() {
  HoldInsideScreen(gameObject());

  const PrefabManager& catalogue = PrefabManager::Instance();
  std::int32_t n = m_num > kLargestShown ? kLargestShown : m_num;
  std::size_t d = 0;
  // Takes digits from the units up. 305 puts 5, 0 and 3 in the first three slots, the plus sign in
  // the fourth, and switches the last three off. Zero or a negative number skips the loop, leaving
  // just the sign in the units slot.
  while (n >= 1 && d < NumberName.size()) {
    ShowSprite(SlotRenderer(gameObject(), NumberName[d]), catalogue.DigitSprite(n % 10));
    ++d;
    if (n < 10) break;
    n /= 10;
  }
  // Seven digits fill every slot and leave no room for the sign.
  if (d < NumberName.size()) {
    // Checked here because the sign is not part of the catalogue; without the sprite, the slot
    // gets an empty path.
    const bool has_sign = engine().resources().HasSprite(kPlusSprite);
    ShowSprite(SlotRenderer(gameObject(), NumberName[d]), has_sign ? std::string(kPlusSprite) : std::string());
    for (std::size_t i = d + 1; i < NumberName.size(); ++i) {
      if (auto* slot = SlotRenderer(gameObject(), NumberName[i])) slot->SetEnabled(false);
    }
  }
  if (_isLevelUpBonus) {
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play("levelBonusAppear");
  }
}

void ScoreEffectController::OnAnimationEvent(std::string_view name) {
  if (name == "DestroyMe") DestroyMe();
}

// The pop-up itself stays, and its animation may still end normally later; credited_ then stops a
// second payment.
void ScoreEffectController::OnApplicationPause(bool paused) {
  // The score is submitted as the application leaves; the bonus must be in the balance by then.
  if (paused && _isLevelUpBonus) CreditLevelBonus();
}

void ScoreEffectController::OnDestroy() {
  // Removed before its animation ended (the scene went): the bonus is still the user's.
  if (_isLevelUpBonus) CreditLevelBonus();
}
