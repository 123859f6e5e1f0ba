/*
 * Draws a number on a row of digit sprites, lowest digit first, and plays the display's animation
 * states. The setters store m_num and call UpdateSprite, which resets it to 0 after drawing, so a
 * repeated call without a new number changes nothing. Start takes the animator first, because the
 * calls after it play states on it.
 */
#include "play/level_controllder.h"

#include <algorithm>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "play/prefab_manager.h"
#include "state/constant.h"

namespace {

engine::SpriteRenderer* Slot(engine::GameObject& display, std::size_t i) {
  if (i >= LevelControllder::NumberName.size()) return nullptr;
  engine::GameObject* slot = display.Find(LevelControllder::NumberName[i]);
  return slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// A single empty sprite name stops the drawing. UpdateSprite then returns before it clears m_num,
// so the number waits for a later call.
bool DigitsLoaded() {
  for (const std::string& sprite : PrefabManager::Instance().NumSprite) {
    if (sprite.empty()) return false;
  }
  return true;
}

}  // namespace

LevelControllder* LevelControllder::Of(engine::GameObject* object) {
  return object ? object->GetComponent<LevelControllder>() : nullptr;
}

void LevelControllder::SetNumber(std::int32_t num, bool _isShowScore) {
  m_num = num;
  isShowScore = _isShowScore;
  UpdateSprite();
  if (animator && animator->HasState("beginBigger")) animator->Play("beginBigger");
}

void LevelControllder::SetNumberWithoutBigger(std::int32_t num) {
  m_num = num;
  isShowScore = true;
  UpdateSprite();
}

void LevelControllder::UpdateSprite() {
  if (!DigitsLoaded() || m_num == 0) return;
  std::size_t drawn = 0;
  if (m_num > 0) {
    // For 305 the loop puts 5, 0 and 3 in slots 0, 1 and 2 and ends with drawn at 3, so slots 3 to
    // 6 are hidden below.
    std::int32_t n = std::min(m_num, kLargest);
    while (n > 0 && drawn < NumberName.size()) {
      const std::int32_t digit = n % 10;
      n /= 10;
      if (engine::SpriteRenderer* slot = Slot(gameObject(), drawn)) {
        if (!slot->enabled()) slot->SetEnabled(true);
        slot->sprite = PrefabManager::Instance().NumSprite[static_cast<std::size_t>(digit)];
      }
      // Counted even when the slot object is missing, so the higher digits keep their places.
      ++drawn;
    }
  }
  m_num = 0;
  for (std::size_t i = drawn; i < NumberName.size(); ++i) {
    if (engine::SpriteRenderer* slot = Slot(gameObject(), i)) slot->SetEnabled(false);
  }
}

void LevelControllder::BackToNormal() {
  if (animator && animator->HasState("levelAppear")) animator->Play("levelAppear");
}

void LevelControllder::Start() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) animator = own->ref<engine::Animator>();
  BackToNormal();
  SetNumber(Constant::GetCurrentLevel(), false);
}

void LevelControllder::OnAnimationEvent(std::string_view name) {
  if (name == "BackToNormal") BackToNormal();
  if (name == "DestroyMe") DestroyMe();
}
