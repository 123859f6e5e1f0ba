#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class SpriteRenderer;
}

// A bullet in flight: the record that hit resolution reads, on a scene object made from one of the
// catalogue's fourteen bullet templates (PrefabManager::bullet, tag "Bullet", a trigger collider and
// a child "bullet_1" with the full-power look).
//
// The cannon that makes a bullet calls Init in the same frame and adds the bullet to its seat's list
// GameUpdate::Instance().m_bulletArray[seat]. Each frame the bullet moves by `direction` x 1.3 x
// Constant::Ratio_Width, bouncing off the four edges of the visible world (Util::WorldSize), and
// stands still during the wealth-god event (while isUsingNewFeature is on), the dragon event, and the
// frozen-mermaid event while that boss is missing, dying or exploding. It has no lifetime: hit
// resolution takes it out of its seat's list, calls Explode and destroys it. A bullet beyond an edge
// turns back only while it still heads outward, so it can never be caught outside the sea.
//
// The drawn rotation: the game's angles turn clockwise from straight up, so the object's Euler z
// (counterclockwise) is 360 - angle; a side bounce makes z 360 - z, a top or bottom bounce 180 - z,
// both kept in [0, 360).
class BulletController : public engine::Component {
 public:
  // Step per frame before the speed factor: the initial offset / 8; x or y flips at each bounce.
  engine::Vector3 direction;
  // Serial number, taken from PlayerController::id when the bullet starts.
  std::int32_t m_id = 0;
  // Gun type of the shot (0..13): the net animation and the kill multiplier.
  std::int32_t typeGun = 0;
  // The seat that fired it (0..3): kills pay this seat; the outcome control applies to the user's seat.
  std::int32_t m_Shooter = 0;
  // 1 for a normal shot, 2 for a shot fired in full-power mode; the kill pay is multiplied by it.
  std::int32_t m_bonusTime = 1;
  // The sprite of the child "bullet_1", shown exactly when m_bonusTime is 2 (empty without that child).
  engine::Ref<engine::SpriteRenderer> spriteRendererEffect;

  // Initialises a bullet that was just made: position = startPos + offset, rotation = angle (degrees
  // about the view axis), direction = offset / 8, typeGun = gunType, m_Shooter = seat, m_bonusTime =
  // 2 when isUsingNewFeature is on and fullPower is set, else 1.
  void Init(engine::Vector3 startPos, engine::Vector3 offset, float angle, std::int32_t gunType, bool fullPower,
            std::int32_t seat);

  // Makes the net (catalogue template netEffect) at the bullet's position with no rotation and plays
  // net index 14 ("x2_explode") for a full-power bullet while isUsingNewFeature is on, else the gun
  // type's net. Does not destroy the bullet.
  void Explode();

  // Takes the serial number from PlayerController::id, which then grows by 1.
  void Start() override;
  // One flight step (or standing still), with the bounces.
  void Update() override;

  // Whether the special events hold bullets still this frame: the wealth-god event while
  // isUsingNewFeature is on, the dragon event, and the frozen-mermaid event while MermaidHoldsPlay.
  static bool IsFrozenBySpecialEvent();

  // The frozen mermaid's dying states (Die, Explose) are read through BossPort.
  // The mermaid (GameUpdate::frozenMermaid) is missing, or in its fish state Die or Explose.
  static bool MermaidHoldsPlay();
};
