#pragma once

#include <cstdint>
#include <functional>

#include "play/outcome_control.h"

namespace engine {
class Collider2D;
class Engine;
}  // namespace engine

class BulletController;
class Boss_ChronoFishCtrl;
class Boss_FrozenMermaidCtrl;
class FishController;

// What one bullet does to the fish or boss it touches: the bullet leaves its seat's bullet list and
// opens into a net, the target loses one hit point, the user's own bullets go through the outcome
// control (OutcomeControl) with the server's values, the target lives (a hurt flash) or dies and
// pays, and the bullet is destroyed; a user left without score and with at most one bullet flying
// asks for a forced score submission. The fish's own contact handler is OnFishContact; the boss
// classes reuse the steps (BulletOf, TakeBullet, ApplyOutcomeControl, FinishBullet).
class HitResolution {
 public:
  // The bullet of a contact: the other object's BulletController when that object is tagged
  // "Bullet", else nullptr (the contact is ignored).
  static BulletController* BulletOf(engine::Collider2D& other);
  // Takes the bullet out of its seat's list (GameUpdate::m_bulletArray[m_Shooter]) and explodes it.
  static void TakeBullet(BulletController& bullet);
  // Whether the bullet belongs to the user's seat (PlayerController::m_posShooter).
  static bool IsUserBullet(const BulletController& bullet);
  // The outcome control, micro control and m_FishMax refill for a user's hit on target, with the
  // engine's frame clock and random generator.
  static void ApplyOutcomeControl(const OutcomeControl::Target& target, const BulletController& bullet,
                                  engine::Engine& engine);
  // Destroys the bullet; for a user's bullet, when the user's score is below 1 and the user's list
  // now holds at most one bullet, asks for a forced score submission.
  static void FinishBullet(BulletController& bullet, bool wasUserBullet);

  // A fish's contact with another collider; FishController::OnContactBegin hands it here.
  static void OnFishContact(FishController& fish, engine::Collider2D& other);
  // The frozen mermaid's contact: as a fish's with type 20, except that a kill needs no seat in
  // full-power mode and the bonus-event quota (a refusal leaves it alive with a hurt flash), and a
  // granted kill starts its explosions.
  static void OnMermaidContact(Boss_FrozenMermaidCtrl& boss, engine::Collider2D& other);
  // The chrono fish's contact: ignored once it is dead; each hit counts 10 x (gun + 1) points on it,
  // a hit that leaves hit points flashes it, the last one kills it (its points are the pay).
  static void OnChronoContact(Boss_ChronoFishCtrl& boss, engine::Collider2D& other);

  // What the wealth-god event could pay the user now: the sum over the live fish of score x
  // Constant::timeScore[PlayerController::typeGun] for each fish that exists, is alive, is not a
  // boss type (14..20) and is on screen; clamped to the int32 range.
  static std::int32_t CalcScoreIfSpecialFishDie();
  // Adds offset x (type + 1) hit points (at least 1 left) to every live, on-screen fish of the live
  // list that has 2 or more; logged while Constant::isEnableLog is set.
  static void SetFishHP(std::int32_t offset);
};
