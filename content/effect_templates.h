#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace content {

// Registers the score effects' resources: the score pop-up "Prefabs/score" (seven digit slots, units
// at the right; the states "scoreAppear", "scoreAppearBigger" and "levelBonusAppear", each ending
// with "DestroyMe"), the rolling score "Prefabs/rollingScore", the money-back effect
// "Prefabs/moneyBack", the swinging coin "Prefabs/coinAni2", the rising text "Prefabs/RisingPoint",
// and the plus sign "num/plus".
void RegisterEffectTemplates(engine::Engine& engine);

// Adds the four seat gold objects "goldDownLeft", "goldDownRight", "goldTopLeft" and "goldTopRight"
// to the play scene.
void BuildEffectObjects(engine::Scene& scene);

}  // namespace content
