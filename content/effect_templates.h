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
// the plus sign "num/plus", and the death effects "Prefabs/circleEffect" (a fish's or a boss's) and
// "Prefabs/circleEffectForBoss" (a big fish's): a burst that grows from a third of its side to the
// whole in its seconds, fading out over the second half, and is gone 0.1 s later.
inline constexpr float kDeathEffectSide = 2.4f;
inline constexpr float kDeathEffectSeconds = 0.45f;
inline constexpr float kBigDeathEffectSide = 5.0f;
inline constexpr float kBigDeathEffectSeconds = 0.8f;
void RegisterEffectTemplates(engine::Engine& engine);

// Adds the four seat gold objects "goldDownLeft", "goldDownRight", "goldTopLeft" and "goldTopRight"
// to the play scene.
void BuildEffectObjects(engine::Scene& scene);

}  // namespace content
