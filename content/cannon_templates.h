#pragma once

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct PlayFieldParts;

// Registers the cannon's resources: the fourteen bullet templates "Prefabs/bullet00" ..
// "Prefabs/bullet013" (tag "Bullet", a circle collider, the child "bullet_1" with the full-power
// look), the net "Prefabs/net" (one state per net index, each ending with "DestroyMe"), the user
// cannon's template "cannonUser", and the shot sound's clip.
void RegisterCannonTemplates(engine::Engine& engine);

// Adds the cannon's parts to a seat block (made by the play scene): "gunBar/CannonAnchor" on the
// block's bar (made here as "gunBar" when none is given), the avatar with its name text
// "avatar/txtUserName", and the power gauge "Power" with its x2 badge "num_3".
void BuildSeatCannonParts(engine::Scene& scene, engine::GameObject& block, engine::GameObject* bar = nullptr);

// Adds the user cannon "cannonUser" and the objects it reads to the play scene: the notice text
// "MessagePopup", the shop arrow "arrow_new", the VIP progress "VipProgressCover" (with
// "VipNum/numAnchor", "numLevelBonus" and "VipProgress"), and a text on the field's spin count
// "btnLuckyWheel/txtNumSpin" when it has none.
void BuildCannonObjects(engine::Scene& scene, const PlayFieldParts& field);

// Adds the three computer players "cannonAI_1" .. "cannonAI_3" with their cannons.
void BuildComputerPlayers(engine::Scene& scene);

}  // namespace content
