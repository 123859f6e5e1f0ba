#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scheduler.h"
#include "engine/vector.h"
#include "play/seat_cannon.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class PowerCtrl;

// A computer player, on the play scene's objects "cannonAI_1" .. "cannonAI_3", each with its seat
// m_shooter set by the scene (a player set for the user's seat takes seat 0).
//
// It sits at its seat for a random stay, leaves, and comes back after random waits. While seated it
// shows a display name and a starting score, draws shooting plans (whether to shoot, how fast, a
// gun to move to) and target strategies (a random point, the weakest, the most valuable fish, or
// the boss on screen), and fires bullets through the seat-cannon core: the same ledger call per shot
// and the same bullet lists as the user's, so that its kills pay its seat as the user's pay the
// user's. It feeds its seat's power gauge and taps the dragon counter when its seat killed the
// dragon. Nothing steers the outcome of its shots.
//
// A seat outside 0..3 in the scene data disables the component at start.
class OtherController : public engine::Component {
 public:
  using GunState = SeatCannon::GunState;
  enum OtherState : std::int32_t { InRoom = 0, OutRoom = 1 };
  enum FindingTargetEnum : std::int32_t {
    RandomTarget = 0,
    FindingNearest = 1,
    FindingWeakeast = 2,
    FindingMostValuable = 3,
    FindingFirst = 4,
    FindingMiddle = 5,
    FindingChronoFish = 6,
    FindingFrozenMermaid = 7,
  };
  struct JoinRoomBehavior {
    OtherState state = OutRoom;
    float timeInRoom = 0.0f;
    float timeWaitingToCheck = 0.0f;
    float lastEnterRoom = 0.0f;
    float lastCheckingJoinRoom = 0.0f;
  };
  struct ShootBehavior {
    bool isShoot = false;
    std::int32_t changeGun = 0;
    std::int32_t targetGun = 0;
    bool isChangeGun = false;
    std::int32_t numBullet = 0;
    float timeBetween2Bullet = 0.0f;
    float time = 0.0f;
  };
  struct FindingTargetBehavior {
    FindingTargetEnum findingTarget = RandomTarget;
    float time = 0.0f;
  };

  static constexpr std::array<FindingTargetEnum, 14> FindingTargetArray{
      RandomTarget,        FindingNearest,      FindingWeakeast,     FindingWeakeast,     FindingMostValuable,
      FindingMostValuable, FindingMostValuable, FindingMostValuable, FindingMostValuable, FindingMostValuable,
      FindingMostValuable, FindingMostValuable, FindingFirst,        FindingMiddle};
  static constexpr std::int32_t kBulletLimit = 10;
  static constexpr int kNameFontSize = 15;

  std::int32_t m_shooter = 1;
  engine::Ref<engine::GameObject> myBlock;
  engine::Ref<PowerCtrl> powerCtrl;
  std::int32_t typeGun = 0;
  float lastShootBulletTime = 0.0f;
  // The cannon sprite's height: how far out its bullets appear.
  float gunWidth = 0.0f;
  engine::Ref<engine::Animator> animator;
  GunState m_state = SeatCannon::Idle;
  bool isFirstEnter = false;
  JoinRoomBehavior m_JoinRoomBehavior;
  ShootBehavior m_shootBehavior;
  FindingTargetBehavior m_FindingTargetBehavior;
  float m_lastChangeShootingBehavior = 0.0f;
  float m_lastChangeFindingTargetBehavior = 0.0f;

  // Seats the player: cannon and seat block shown; with isInitBeginScore a starting score of a
  // multiple of 10 from 8000 below 250000 is added to the seat; a stay time of 50 to 250 s; the gauge
  // emptied.
  void EnterRoom(bool isInitBeginScore);
  // Empties the seat: cannon and block hidden, the gun back to 0 (a gun change under way stops), the
  // name and the seat score gone, a wait of 50 to 120 s before the next entry check.
  void LeaveRoom();
  void SetUserName(const std::string& name);
  void ChangeGunType(std::int32_t step);
  void ChangeShootBehavior();
  void ChangeFindingTargetBehavior();
  // The screen point to aim at for a strategy (a random point when nothing qualifies).
  engine::Vector2 FindingTarget(FindingTargetEnum strategy);
  void BeginShooting();
  // The end of the shooting animation (event "EndShooting").
  void EndShooting() { ChangeState(SeatCannon::Idle); }
  void ChangeState(GunState state);
  // The gun change: one step toward targetGun every `wait` seconds until it is reached or the
  // change is called off.
  engine::Routine WaitingChangeGun(float wait);

  // The shown angle of the cannon for a seat: bottom seats within [-90, 90], top seats within
  // [-180, -90] or [90, 180].
  static float ShownAngle(float angle, std::int32_t seat);
  // Whether the player is out of use (its seat is outside 0..3).
  bool disabledBySeat() const { return disabled_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnAnimationEvent(std::string_view name) override;

 private:
  void FrameStep();
  void PickName();
  void FitUserName();
  void Fire(float now);
  engine::Vector2 RandomScreenPoint();
  void ShowCannon(bool shown);
  engine::Vector3 ScreenPointOf(const engine::GameObject& object) const;

  SeatCannon core_;
  bool disabled_ = false;
  engine::Scheduler::Id gun_change_ = 0;
};
