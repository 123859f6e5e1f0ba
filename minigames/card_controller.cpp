/*
 * Gives each named child a randomly indexed sprite from the shared list, on its Image,
 * SpriteRenderer or both, and keeps the index in the matching field.
 */
#include "minigames/card_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_names.h"
#include "play/prefab_manager.h"

namespace {

// The spinning cards of the mini-game bar.
const engine::WiredNames kCards{{"game"}, {"SpinningCards"}, {"mot", "hai", "ba", "bon", "nam"}};

}  // namespace

void CardController::Draw() {
  const auto& cards = PrefabManager::Instance().CardSprite;
  // With no sprites, the remainder by cards.size() below would divide by zero.
  if (cards.empty()) return;
  // Must keep the order of the names in kCards, since k indexes both.
  std::int32_t* const indices[] = {&mot, &hai, &ba, &bon, &nam};
  for (std::size_t k = 0; k < kCards.size(); ++k) {
    *indices[k] = static_cast<std::int32_t>(flicker_() % cards.size());
    engine::GameObject* child = kCards.Below(gameObject(), k);
    if (!child) continue;
    const std::string& sprite = cards[static_cast<std::size_t>(*indices[k])];
    if (auto* image = child->GetComponent<engine::Image>()) image->sprite = sprite;
    if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
  }
}
