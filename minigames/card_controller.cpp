#include "minigames/card_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/sprite_renderer.h"
#include "play/prefab_manager.h"

void CardController::Draw() {
  engine::Random& random = engine().random();
  const auto& cards = PrefabManager::Instance().CardSprite;
  struct Card {
    std::int32_t* index;
    const char* child;
  };
  for (const Card card : {Card{&mot, "mot"}, Card{&hai, "hai"}, Card{&ba, "ba"}, Card{&bon, "bon"}, Card{&nam, "nam"}}) {
    *card.index = random.Range(0, static_cast<int>(cards.size()));
    engine::GameObject* child = gameObject().Find(card.child);
    if (!child) continue;
    const std::string& sprite = cards[static_cast<std::size_t>(*card.index)];
    if (auto* image = child->GetComponent<engine::Image>()) image->sprite = sprite;
    if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
  }
}
