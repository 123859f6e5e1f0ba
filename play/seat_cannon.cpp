/*
 * Carries out a cannon's shot and keeps the seat's records for it. BeginShooting charges the shot
 * and FireBullet creates the bullet; neither calls the other, so a complete shot needs both.
 * Bullet lists, scores and the feature switch are shared state in GameUpdate and Constant, while
 * the gauge and the animator belong to the cannon and are skipped when missing.
 */
#include "play/seat_cannon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ports.h"
#include "play/bullet_controller.h"
#include "play/game_update.h"
#include "play/play_screens_port.h"
#include "play/power_ctrl.h"
#include "play/prefab_manager.h"
#include "state/constant.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}  // namespace

std::vector<engine::Ref<BulletController>>* SeatCannon::SeatBullets(std::int32_t seat) {
  if (!ValidSeat(seat)) return nullptr;
  auto& list = GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(seat)];
  // Removing dead entries shifts the remaining ones, so indices and iterators taken from an
  // earlier call no longer hold.
  std::erase_if(list, [](const engine::Ref<BulletController>& b) { return !b; });
  return &list;
}

void SeatCannon::SetSeatScore(std::int32_t seat, std::int32_t score) {
  switch (seat) {
    case 0: Constant::m_ScoreDownLeft = score; break;
    case 1: Constant::m_ScoreDownRight = score; break;
    case 2: Constant::m_ScoreTopLeft = score; break;
    case 3: Constant::m_ScoreTopRight = score; break;
    default: return;
  }
  engine::Ports::Get<PlayScreensPort>().scoreUpdateOnGui(seat, score);
}

float SeatCannon::AimAngle(engine::Vector2 cannonScreen, engine::Vector2 target) {
  const engine::Vector2 d = target - cannonScreen;
  // The arguments are x then y, the reverse of the usual order, which puts zero on the vertical
  // axis: a difference of (10, 10) gives 45, (-10, 0) gives -90 and (0, -10) gives 180.
  return std::atan2(d.x, d.y) * kRadToDeg;
}

std::int32_t SeatCannon::ShotCost(std::int32_t typeGun) {
  const std::int32_t gun = std::clamp<std::int32_t>(typeGun, 0, Constant::totalGunType - 1);
  return Constant::timeCoinCost[static_cast<std::size_t>(gun)];
}

void SeatCannon::ChangeState(GunState state) {
  m_state = state;
  if (animator) animator->SetInteger("m_state", state);
}

void SeatCannon::ShowGun(std::int32_t typeGun) {
  if (animator) animator->SetInteger("m_type", typeGun);
}

void SeatCannon::BeginShooting(std::int32_t typeGun) {
  const std::int32_t cost = ShotCost(typeGun);
  if (Constant::isUsingNewFeature && powerCtrl) {
    powerCtrl->decreaseAmount = 0.0f;
    // A cost of 5000 adds 0.05 to the gauge.
    powerCtrl->IncreasePower(static_cast<float>(cost) / 100000.0f);
  }
  // The ledger takes a signed change, so the cost goes in negated.
  if (ValidSeat(seat)) Constant::ChangeScoreByShooter(seat, -cost, Constant::ShootBullet);
  ChangeState(Shooting);
}

BulletController* SeatCannon::FireBullet(engine::Engine& engine, engine::GameObject& cannon, float angle,
                                         float shownAngle, std::int32_t typeGun, float distance) {
  cannon.SetEulerZ(-shownAngle);  // the game's angle turns clockwise; the engine's z counterclockwise
  auto* bullets = SeatBullets(seat);
  if (!bullets) return nullptr;
  const std::string& path = PrefabManager::Instance().BulletTemplate(typeGun);
  if (path.empty()) return nullptr;
  engine::GameObject* object = engine.Instantiate(path);
  if (!object) return nullptr;
  const float a = angle / kRadToDeg;
  const engine::Vector3 start = cannon.position();
  // With angle 90 and distance 2 the offset is (2, 0, 0). It comes from the unclamped aim, so a
  // clamped shownAngle does not bend the flight.
  const engine::Vector3 offset(distance * std::sin(a), distance * std::cos(a), 0.0f);
  object->SetPosition(start + offset);
  object->SetEulerZ(0.0f);
  auto* bullet = object->GetComponent<BulletController>();
  if (!bullet) return nullptr;
  const bool full_power = Constant::isUsingNewFeature && powerCtrl && powerCtrl->isFullPower;
  bullet->Init(start, offset, shownAngle, typeGun, full_power, seat);
  bullets->push_back(bullet->ref<BulletController>());
  return bullet;
}
