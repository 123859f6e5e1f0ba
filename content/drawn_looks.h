#pragma once

#include <optional>
#include <string_view>

#include "engine/sprite_figure.h"

namespace engine {
class Resources;
}

namespace content {

// The drawings (engine::SpriteFigure::Kind::Drawing) of the sprites that a player must tell apart
// at a glance while they have no art, each registered under its own path, before the folders'
// figures (SpriteLooks):
//  - "effect/circleEffect": a fish's death, a pale blue burst of two rings and sparks;
//  - "effect/circleEffectForBoss": a big fish's death, a golden sun of rings and rays;
//  - "fish/qeto_fish16": the frozen mermaid, an icy tail, a torso with a head, white hair and an
//    ice crown, holding an ice staff, in a frost halo (the ordinary fish of its type, of the same
//    number, stays a fish);
//  - "thantai/thantai": the wealth god, in a red robe with a golden belt, a black hat with wings,
//    a beard and a gold ingot, under a golden halo;
//  - "dragon/dragonScore": the dragon's counter, a dark violet plate with a golden rim and horns;
//  - "dragon/icon-touch": the tap hint, a finger's dot in rippling rings;
//  - "effect/rollingScore", "effect/scoreInRollingCircle": the big kills' counter, a golden wheel
//    of rays round a dark plate for its digits;
//  - "effect/luckyMoney": the lucky-money envelope, red with a golden flap and seal.
class DrawnLooks {
 public:
  static void Register(engine::Resources& resources);
  // The drawing registered under `sprite`, nullopt for a sprite with none.
  static std::optional<engine::SpriteFigure> FigureOf(std::string_view sprite);
};

}  // namespace content
