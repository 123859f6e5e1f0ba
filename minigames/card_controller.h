#pragma once

#include <cstdint>
#include <random>

#include "engine/component.h"

// The spinning-card decoration: each frame its five children "mot" to "nam" show one of the five
// card pictures (PrefabManager::CardSprite), drawn anew, so the cards flicker through them. The
// flicker draws from a generator of its own: a decoration must not move the game's random sequence,
// which a seed replays.
class CardController : public engine::Component {
 public:
  std::int32_t mot = 0;
  std::int32_t hai = 0;
  std::int32_t ba = 0;
  std::int32_t bon = 0;
  std::int32_t nam = 0;

  void InitParam(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
  void setNumber(std::int32_t) {}

  void Start() override { Draw(); }
  void Update() override { Draw(); }

 private:
  void Draw();

  std::minstd_rand flicker_{20261227u};
};
