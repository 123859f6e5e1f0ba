#pragma once

#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace content {

struct PlayFieldParts;

// Registers the templates of the sea's events and displays: the wealth-god character
// "Prefabs/thantai" (its sprite, twelve coins, the states "fairyCharActionAnim" and
// "fairycharanim", and the walk in "fairyCharEnter", whose event "PlaySoundThanTai" plays the
// sound manager's clip `thantaiden` kThanTaiVoiceAt seconds into it), the falling money "Prefabs/MoneyFalling", the level badge "Prefabs/level"
// (seven digit slots; "levelAppear", "beginBigger"), the level-up fireworks "Prefabs/fireWorks"
// (a particle system of 2 s), and the two bosses.
inline constexpr float kThanTaiVoiceAt = 2.1f;
void RegisterEventTemplates(engine::Engine& engine);

// Adds the dragon counter "dragonScore" (a digit display of hundreds, tens and units) and its touch
// hint "icon-touch", both hidden until a dragon event shows them; returns the counter.
engine::Ref<engine::GameObject> BuildDragonCounter(engine::Scene& scene);

// Gives the play field's dragon counter its digit display and the seat labels their grow effect.
void BuildEventObjects(const PlayFieldParts& field);

}  // namespace content
