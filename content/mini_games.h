#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace content {

struct PlayFieldParts;
struct PlayScreensParts;

// Registers the mini-games' templates and sprites: the lucky-money envelope "Prefabs/luckyMoney",
// the dice game's and the launcher's pictures.
void RegisterMiniGameTemplates(engine::Engine& engine);

// Builds the mini-games of the play scene into the play field and the interface that
// BuildGameScreens made: the lucky wheel's controller on "luckywheel" with its spin button and
// texts in "PanelLuckyWheel", the dice game in its popup frame and the launcher. Call from the play
// scene's builder, after BuildGameScreens.
void BuildMiniGames(engine::Scene& scene, const PlayFieldParts& field, const PlayScreensParts& screens);

}  // namespace content
