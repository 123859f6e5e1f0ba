#pragma once

#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class Animator;
class Engine;
class GameObject;
}  // namespace engine

class BulletController;
class PowerCtrl;

// What every cannon at a seat does the same way, whoever aims it (the user's cannon and the
// computer players): the aim from the cannon to a screen point, a shot's bookkeeping (the seat's
// power gauge, the ledger's shot cost, the gun state on the animator), the bullet that leaves the
// barrel and joins the seat's bullet list, and that list itself.
class SeatCannon {
 public:
  enum GunState : std::int32_t { Idle = 0, Shooting = 1 };

  // The seat 0..3 the cannon fires for; any other value fires nothing.
  std::int32_t seat = 0;
  // The seat's power gauge, when the seat has one (isUsingNewFeature).
  engine::Ref<PowerCtrl> powerCtrl;
  // The cannon's animator: the integers "m_state" (the gun state) and "m_type" (the gun).
  engine::Ref<engine::Animator> animator;
  GunState m_state = Idle;

  static bool ValidSeat(std::int32_t seat) { return seat >= 0 && seat <= 3; }
  // The seat's live bullets (entries whose bullet is gone are dropped first); nullptr for a seat
  // outside 0..3.
  static std::vector<engine::Ref<BulletController>>* SeatBullets(std::int32_t seat);
  // The angle in degrees from the cannon's screen point to target: 0 straight up, positive to the
  // right (clockwise), unclamped.
  static float AimAngle(engine::Vector2 cannonScreen, engine::Vector2 target);
  // The seat's balance in the state record (m_ScoreDownLeft .. m_ScoreTopRight), shown on the
  // seat's plaque through PlayScreensPort; a seat outside 0..3 changes nothing.
  static void SetSeatScore(std::int32_t seat, std::int32_t score);
  // The cost of a shot with gun typeGun (clamped to 0..13).
  static std::int32_t ShotCost(std::int32_t typeGun);

  void ChangeState(GunState state);
  // Shows the gun on the animator's "m_type".
  void ShowGun(std::int32_t typeGun);
  // A shot's bookkeeping: the gauge's idle drain stops and it grows by cost / 100000, the ledger
  // takes the cost from the seat with the kind ShootBullet, the gun state becomes Shooting.
  void BeginShooting(std::int32_t typeGun);
  // Turns the cannon object to shownAngle and fires a bullet of gun typeGun from the catalogue,
  // distance units out along angle (the aim before any clamp for the seat), so that it flies that
  // way while it is drawn at shownAngle; the bullet carries the gauge's full-power flag
  // (isUsingNewFeature) and joins the seat's list. nullptr when the template or seat is missing.
  BulletController* FireBullet(engine::Engine& engine, engine::GameObject& cannon, float angle, float shownAngle,
                               std::int32_t typeGun, float distance);
};
