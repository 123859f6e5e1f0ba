/*
 * Draws a number as sprite digits on child slots, units first, and plays an animation when the
 * number grows. setScore hides every slot and lights those it needs; the event at the end of the
 * animation brings the animator back to idle. Start finds the animator; until then the digits work
 * without animation.
 */
#include "play/player_score_controller.h"

#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "play/level_controllder.h"
#include "play/prefab_manager.h"

namespace {

engine::SpriteRenderer* Slot(engine::GameObject& display, std::size_t i) {
  engine::GameObject* slot = display.Find(LevelControllder::NumberName[i]);
  return slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

void PlayerScoreController::setScore(std::int32_t score) {
  if (score == 0) return;
  const std::int32_t previous = m_num;
  m_num = score;
  constexpr std::size_t slots = LevelControllder::NumberName.size();
  // Hiding all slots first keeps old digits from staying: going from 1250 to 80 would otherwise
  // leave the 1 and the 2 lit.
  for (std::size_t i = 0; i < slots; ++i) {
    if (engine::SpriteRenderer* slot = Slot(gameObject(), i)) slot->SetEnabled(false);
  }
  const std::vector<std::string>& digits = PrefabManager::Instance().ScoreNumSprite;
  std::int32_t n = score;
  // 305 puts 5, 0 and 3 in slots 0 to 2, then n is 0 and the loop ends, so no leading zeros
  // appear.
  for (std::size_t i = 0; n > 0 && i < slots; ++i, n /= 10) {
    const std::size_t digit = static_cast<std::size_t>(n % 10);
    engine::SpriteRenderer* slot = Slot(gameObject(), i);
    if (!slot || digit >= digits.size()) continue;
    slot->sprite = digits[digit];
    slot->SetEnabled(true);
  }
  if (score > previous && m_animator && m_animator->HasState("player_score_bigger")) {
    m_animator->Play("player_score_bigger");
  }
  if (score <= 99999) gameObject().SetPosition(gameObject().position() + engine::Vector3{-0.2f, 0.0f, 0.0f});
}

void PlayerScoreController::FinishBiggerEffect() {
  if (m_animator && m_animator->HasState("Player_score_idle")) m_animator->Play("Player_score_idle");
}

void PlayerScoreController::Start() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) m_animator = own->ref<engine::Animator>();
}

void PlayerScoreController::OnAnimationEvent(std::string_view name) {
  if (name == "FinishBiggerEffect") FinishBiggerEffect();
}
