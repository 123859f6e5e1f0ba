/*
 * Gives each of five named children a random card picture, on whichever image or sprite renderer
 * the child has.
 */
#include "minigames/card_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "play/prefab_manager.h"

void CardController::Draw() {
  const auto& cards = PrefabManager::Instance().CardSprite;
  // An empty list would make the remainder below divide by zero.
  if (cards.empty()) return;
  struct Card {
    std::int32_t* index;
    const char* child;
  };
  for (const Card card : {Card{&mot, "mot"}, Card{&hai, "hai"}, Card{&ba, "ba"}, Card{&bon, "bon"}, Card{&nam, "nam"}}) {
    *card.index = static_cast<std::int32_t>(flicker_() % cards.size());
    // The draw is already made, so a missing child does not shift the pictures of the others.
    engine::GameObject* child = gameObject().Find(card.child);
    if (!child) continue;
    const std::string& sprite = cards[static_cast<std::size_t>(*card.index)];
    if (auto* image = child->GetComponent<engine::Image>()) image->sprite = sprite;
    if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
  }
}
