#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/vector.h"

namespace content {

// Gives an object of a template or scene its sprite: the sprite's path, its size in world units
// and its sorting order.
inline engine::SpriteRenderer& AddSprite(engine::GameObject& object, std::string sprite, engine::Vector2 size,
                                         int sortingOrder) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.size = size;
  renderer.sortingOrder = sortingOrder;
  return renderer;
}

}  // namespace content
