/*
 * Plays a computer seat frame by frame: Start binds the seat, its block and gauge and draws
 * whether it begins occupied, then Update runs FrameStep, a chain of early returns. Play-wide
 * stops come first, then the room timers, the score and bullet limits, the shooting plan, the
 * target strategy and at last Fire. Cannon animation and bullets go through core_, which works on
 * its own copies of seat, animator and gauge, so these are refreshed before use. Seat scores in
 * Constant and the name and bullet lists in GameUpdate are shared with the rest of the play.
 */
#include "play/other_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/bullet_controller.h"
#include "play/fish_controller.h"
#include "play/game_update.h"
#include "play/play_screens_port.h"
#include "play/play_stats.h"
#include "play/player_controller.h"
#include "play/power_ctrl.h"
#include "play/seat_block.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

constexpr float kIdleDrainAfter = 2.0f;
// The weakest-fish search starts its minimum here, so a fish with 500 hit points or more is not
// picked by it.
constexpr std::int32_t kWeakestBelow = 500;
// A scripted generator could keep drawing names in use; past this many draws the first free one is
// taken.
constexpr int kNameDraws = 64;

std::int32_t BeginScore(std::int32_t seat) {
  switch (seat) {
    case 0: return Constant::m_beginScoreDownLeft;
    case 1: return Constant::m_beginScoreDownRight;
    case 2: return Constant::m_beginScoreTopLeft;
    default: return Constant::m_beginScoreTopRight;
  }
}

void ShowSeatScore(std::int32_t seat, std::int32_t score) {
  engine::Ports::Get<PlayScreensPort>().scoreUpdateOnGui(seat, score);
}

}  // namespace

void OtherController::Start() {
  engine::Engine& e = engine();
  GameUpdate& play = GameUpdate::Instance();
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) gunWidth = sprite->WorldBounds().size().y;
  if (auto* own = gameObject().GetComponent<engine::Animator>()) animator = own->ref<engine::Animator>();
  ChangeState(SeatCannon::Idle);
  lastShootBulletTime = 0.0f;
  typeGun = 0;
  if (m_shooter == play.playGunPosition) m_shooter = 0;
  if (!SeatCannon::ValidSeat(m_shooter)) {
    engine::Log::Warning("the computer player \"" + gameObject().name() + "\" has no seat " +
                         std::to_string(m_shooter) + ": it stays out of play");
    // Set before the return so that Update and OnDestroy skip this player: its seat number would
    // be out of range for the per-seat arrays.
    disabled_ = true;
    ShowCannon(false);
    SetEnabled(false);
    return;
  }
  core_.seat = m_shooter;
  core_.animator = animator;

  engine::GameObject* block = SeatBlock::Of(m_shooter).In(scene());
  myBlock = block ? block->ref() : engine::Ref<engine::GameObject>();
  SeatCannon::SetSeatScore(m_shooter, BeginScore(m_shooter));
  if (engine::GameObject* anchor = block ? SeatBlock::kCannonAnchor.Below(*block) : nullptr) {
    gameObject().SetPosition(anchor->position());
  }
  gameObject().SetEulerZ(m_shooter <= 1 ? 0.0f : 180.0f);

  if (Constant::isUsingNewFeature) {
    engine::GameObject* power = block ? SeatBlock::kPower.Below(*block) : nullptr;
    auto* gauge = power ? power->GetComponent<PowerCtrl>() : nullptr;
    powerCtrl = gauge ? gauge->ref<PowerCtrl>() : engine::Ref<PowerCtrl>();
    if (powerCtrl) powerCtrl->m_shooter = m_shooter;
  }
  core_.powerCtrl = powerCtrl;

  const std::int32_t r = e.random().Range(0, 1000);
  // Of the 1000 possible draws 334 are multiples of 3, so about one start in three is seated;
  // m_isFirstInRoom rules it out whatever is drawn.
  if (r % 3 != 0 || play.m_isFirstInRoom) {
    LeaveRoom();
    return;
  }
  EnterRoom(true);
  PickName();
  const float now = e.time().time();
  m_lastChangeShootingBehavior = now;
  m_lastChangeFindingTargetBehavior = now;
  // g stays below totalGunType, the ceiling ChangeGunType clamps to. A larger g could not be
  // reached and the stepping loop would not end.
  const std::int32_t g = e.random().Range(0, Constant::totalGunType);
  while (typeGun < g) ChangeGunType(1);
  // Has to follow EnterRoom, which resets the gauge and would discard this amount.
  if (powerCtrl) powerCtrl->SetAmount(e.random().Range(0.0f, 0.99f));
}

void OtherController::ShowCannon(bool shown) {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(shown);
}

// FrameStep passes false to prolong a stay: the player gets a new stay time while its name and
// score remain as they are.
void OtherController::EnterRoom(bool isInitBeginScore) {
  engine::Engine& e = engine();
  ShowCannon(true);
  if (myBlock) myBlock->SetActive(true);
  if (isInitBeginScore) {
    ++PlayStats::aiSeated;
    // The integer division drops the last digit: 123457 becomes 12345, then 123450.
    const std::int32_t delta = e.random().Range(8000, 250000) / 10 * 10;
    ShowSeatScore(m_shooter, delta);
    Constant::ChangeScoreByShooter(m_shooter, delta, Constant::Unknow);
  }
  m_JoinRoomBehavior.state = InRoom;
  m_JoinRoomBehavior.timeInRoom = e.random().Range(50.0f, 250.0f);
  m_JoinRoomBehavior.lastEnterRoom = e.time().time();
  // Lets FrameStep draw a shooting plan at once instead of waiting out the time of the previous
  // one.
  isFirstEnter = true;
  if (powerCtrl) powerCtrl->BeginCalc();
}

void OtherController::LeaveRoom() {
  engine::Engine& e = engine();
  ShowCannon(false);
  if (myBlock) myBlock->SetActive(false);
  m_JoinRoomBehavior.state = OutRoom;
  m_JoinRoomBehavior.timeWaitingToCheck = e.random().Range(50.0f, 120.0f);
  m_JoinRoomBehavior.lastCheckingJoinRoom = e.time().time();
  // A gun change still waiting must not step the gun after the player has gone.
  if (gun_change_ != 0) StopRoutine(gun_change_);
  gun_change_ = 0;
  m_shootBehavior.isChangeGun = false;
  while (typeGun > 0) ChangeGunType(-1);
  // -1 matches no index that PickName can draw, so the name becomes free for other seats.
  GameUpdate::Instance().userNameId[static_cast<std::size_t>(m_shooter)] = -1;
  SetUserName("");
  // The seat is emptied whatever it held.
  const std::int32_t held = Constant::GetScoreByShooter(m_shooter);
  Constant::ChangeScoreByShooter(m_shooter, held > 0 ? -held : -1000000, Constant::Unknow);
  isFirstEnter = false;
  if (powerCtrl) powerCtrl->isStart = false;
}

void OtherController::PickName() {
  GameUpdate& play = GameUpdate::Instance();
  const auto in_use = [&play](std::int32_t k) {
    return std::find(play.userNameId.begin(), play.userNameId.end(), k) != play.userNameId.end();
  };
  const std::int32_t names = static_cast<std::int32_t>(Constant::dsuser.size());
  std::int32_t k = engine().random().Range(0, names);
  // The first draw above counts as one of the 64, so at most 63 more are made here.
  for (int draw = 1; draw < kNameDraws && in_use(k); ++draw) k = engine().random().Range(0, names);
  // Walks the indices from 0 until one is free. With every name taken it ends on the last index,
  // and two seats then share that name.
  for (std::int32_t next = 0; in_use(k) && next < names; ++next) k = next;
  play.userNameId[static_cast<std::size_t>(m_shooter)] = k;
  // The index stays reserved in userNameId even when the shown text is empty or "guest"; the demo
  // user type takes precedence over the build flag.
  const std::string name = Constant::isSupBuilding ? std::string() : Constant::dsuser[static_cast<std::size_t>(k)];
  SetUserName(Constant::m_UserType == "demo" ? std::string("guest") : name);
}

void OtherController::SetUserName(const std::string& name) {
  engine::GameObject* object = myBlock ? SeatBlock::kUserName.Below(*myBlock) : nullptr;
  if (auto* text = object ? object->GetComponent<engine::TextMesh>() : nullptr) {
    // FitUserName only shrinks the font, so the size is restored with each new name; otherwise a
    // short name would keep the small size of a long one before it.
    text->fontSize = kNameFontSize;
    text->text = name;
  }
}

void OtherController::FitUserName() {
  engine::GameObject* name = myBlock ? SeatBlock::kUserName.Below(*myBlock) : nullptr;
  auto* text = name ? name->GetComponent<engine::TextMesh>() : nullptr;
  auto* rect = name ? name->GetComponent<engine::RectTransform>() : nullptr;
  if (!text || !rect) return;
  // Size 1 is the floor: a name that fits at no size must not hold the frame.
  while (text->fontSize > 1 && text->PreferredWidth() > rect->width) --text->fontSize;
}

void OtherController::ChangeGunType(std::int32_t step) {
  // Added in 64 bits so that no step can overflow before the clamp. At gun 0 a step of -1 leaves
  // 0.
  const std::int64_t next = static_cast<std::int64_t>(typeGun) + step;
  typeGun = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, Constant::totalGunType - 1));
  core_.animator = animator;
  core_.ShowGun(typeGun);
}

void OtherController::ChangeState(GunState state) {
  core_.animator = animator;
  core_.ChangeState(state);
  m_state = core_.m_state;
}

void OtherController::ChangeShootBehavior() {
  engine::Random& random = engine().random();
  ShootBehavior& plan = m_shootBehavior;
  // False for the 25 multiples of 4 among 0..99, so three plans in four shoot: 4 & 3 is 0, 5 & 3
  // is 1.
  plan.isShoot = (random.Range(0, 100) & 3) != 0;
  plan.changeGun = random.Range(0, 100) == 0 ? 1 : 0;
  if (Constant::GetScoreByShooter(m_shooter) > 50000) {
    plan.targetGun = random.Range(10, 14);
    if (isFirstEnter && typeGun < plan.targetGun) {
      isFirstEnter = false;
      // On this first rich plan the 1 in 100 chance of a gun change is replaced by 69 in 100
      // (draws 31..99).
      plan.changeGun = random.Range(0, 100) >= 31 ? 1 : 0;
    }
  } else {
    const std::int32_t u = PlayerController::typeGun;
    // Stays near the user's own gun. The upper bound is exclusive: with u = 1 the draw is -2..3,
    // clamped to 0..3.
    plan.targetGun = std::clamp(random.Range(u - 3, u + 3), 0, Constant::totalGunType - 1);
  }
  plan.isChangeGun = false;
  plan.numBullet = random.Range(0, 10);
  plan.timeBetween2Bullet = random.Range(Constant::minTimeShootBullet, 1.5f * Constant::minTimeShootBullet);
  // The plan lasts as long as numBullet shots would take; the number is not counted down. With 0
  // bullets the time is 0, and a new plan is due on the next later frame that gets this far.
  plan.time = plan.timeBetween2Bullet * static_cast<float>(plan.numBullet);
}

engine::Routine OtherController::WaitingChangeGun(float wait) {
  while (m_shootBehavior.isChangeGun) {
    co_await engine::WaitForSeconds{wait};
    // Checked again because the change may have been called off during the wait.
    if (!m_shootBehavior.isChangeGun) break;
    // Reaching the target ends the change only after one more wait. From gun 3 to 5 there are
    // three waits: step to 4, step to 5, then the flag clears and FrameStep may shoot again.
    if (typeGun == m_shootBehavior.targetGun) {
      m_shootBehavior.isChangeGun = false;
    } else {
      ChangeGunType(typeGun < m_shootBehavior.targetGun ? 1 : -1);
    }
  }
}

void OtherController::ChangeFindingTargetBehavior() {
  engine::Random& random = engine().random();
  FindingTargetBehavior& strategy = m_FindingTargetBehavior;
  // Indices 0..9 give the odds: one in ten random, one nearest, two weakest and six most valuable.
  strategy.findingTarget = FindingTargetArray[static_cast<std::size_t>(random.Range(0, 10))];
  switch (strategy.findingTarget) {
    case RandomTarget: strategy.time = random.Range(1.0f, 3.0f); break;
    case FindingMostValuable: strategy.time = random.Range(9.0f, 20.0f); break;
    case FindingNearest:
    case FindingWeakeast:
    case FindingFirst:
    case FindingMiddle: strategy.time = random.Range(5.0f, 9.0f); break;
    default: break;
  }
}

engine::Vector2 OtherController::RandomScreenPoint() {
  const engine::Camera& camera = engine().camera();
  const float x = static_cast<float>(engine().random().Range(0, camera.ScreenWidth()));
  const float y = static_cast<float>(engine().random().Range(0, camera.ScreenHeight()));
  return {x, y};
}

engine::Vector3 OtherController::ScreenPointOf(const engine::GameObject& object) const {
  return Util::WorldToScreenPoint(object.position());
}

engine::Vector2 OtherController::FindingTarget(FindingTargetEnum strategy) {
  // Drawn for every strategy before any fish is examined, so the generator advances by these two
  // draws even when a fish is chosen. It is the answer when chosen stays null.
  const engine::Vector2 random_point = RandomScreenPoint();
  GameUpdate& play = GameUpdate::Instance();
  const auto& fish = play.m_fishArray;
  const FishController* chosen = nullptr;
  switch (strategy) {
    case FindingNearest:
    // Both strategies pick the fewest hit points among fish on screen; no distance is measured. On
    // a tie the earlier fish in the list wins.
    case FindingWeakeast: {
      std::int32_t lowest = kWeakestBelow;
      for (const auto& ref : fish) {
        if (!ref || ref->IsOutOfScreen()) continue;
        if (ref->body.hp < lowest) {
          lowest = ref->body.hp;
          chosen = ref.get();
        }
      }
      break;
    }
    case FindingMostValuable: {
      std::int32_t highest = 0;
      for (const auto& ref : fish) {
        if (!ref || ref->IsOutOfScreen()) continue;
        // The value of a type sits at the odd index of its pair: type 3 reads entry 7. Types
        // outside 0..21 are clamped, and an index past the table counts as 0, which cannot beat
        // the starting highest.
        const std::size_t index = 2 * static_cast<std::size_t>(std::clamp(ref->body.type, 0, 21)) + 1;
        const std::int32_t value = index < Constant::fishTypeScore.size() ? Constant::fishTypeScore[index] : 0;
        if (value > highest) {
          highest = value;
          chosen = ref.get();
        }
      }
      break;
    }
    case FindingFirst:
      for (const auto& ref : fish) {
        if (ref && !ref->IsOutOfScreen()) {
          chosen = ref.get();
          break;
        }
      }
      break;
    case FindingMiddle:
      // Taken without the on-screen test of the loops above; Fire drops the shot if the point lies
      // outside the screen.
      if (!fish.empty()) chosen = fish[fish.size() / 2].get();
      break;
    case FindingChronoFish:
      if (play.chronoFish) return ScreenPointOf(*play.chronoFish).xy();
      break;
    case FindingFrozenMermaid:
      if (play.frozenMermaid) return ScreenPointOf(*play.frozenMermaid).xy();
      break;
    default:
      return RandomScreenPoint();
  }
  return chosen ? ScreenPointOf(chosen->gameObject()).xy() : random_point;
}

float OtherController::ShownAngle(float angle, std::int32_t seat) {
  if (seat == 0 || seat == 1) return std::clamp(angle, -90.0f, 90.0f);
  // For a top seat the sign picks the side: -60 is shown as -90, 60 as 90, and 0 goes with the
  // positive side.
  if (angle < 0.0f) return std::clamp(angle, -180.0f, -90.0f);
  return std::clamp(angle, 90.0f, 180.0f);
}

void OtherController::BeginShooting() {
  core_.seat = m_shooter;
  core_.powerCtrl = powerCtrl;
  core_.animator = animator;
  core_.BeginShooting(typeGun);
  m_state = core_.m_state;
}

void OtherController::Update() {
  if (disabled_) return;
  FitUserName();
  FrameStep();
}

void OtherController::FrameStep() {
  GameUpdate& play = GameUpdate::Instance();
  engine::Engine& e = engine();
  const float now = e.time().time();
  if (Constant::isOtherPlayerIdleMode || !GameUpdate::m_NetworkConnection) return;
  if (Constant::isUsingNewFeature) {
    if (play.m_specialEvent == GameUpdate::SpecialEvent::thantai) return;
    if (play.m_specialEvent == GameUpdate::SpecialEvent::frozen_mermaid && BulletController::MermaidHoldsPlay()) return;
    if (now - lastShootBulletTime > kIdleDrainAfter && powerCtrl) powerCtrl->decreaseAmount = 0.001f;
  }

  JoinRoomBehavior& join = m_JoinRoomBehavior;
  if (join.state == OutRoom) {
    if (now - join.lastCheckingJoinRoom > join.timeWaitingToCheck) {
      if (e.random().Range(0, 1000) % 3 == 0) {
        EnterRoom(true);
        PickName();
        m_shootBehavior.isShoot = false;
        m_lastChangeShootingBehavior = now;
        m_lastChangeFindingTargetBehavior = now;
      }
      // Stamped after a failed draw too, so the next try waits the full time again instead of
      // coming on the next frame.
      join.lastCheckingJoinRoom = now;
    }
    return;
  }
  if (now - join.lastEnterRoom > join.timeInRoom) {
    const std::int32_t r = e.random().Range(0, 999);
    const bool full_power = powerCtrl && powerCtrl->isFullPower;
    // An odd draw prolongs the stay only if the seat still has score. A full gauge prolongs it
    // regardless, so the full power is not lost by leaving.
    if ((r % 2 == 1 && Constant::GetScoreByShooter(m_shooter) >= 1) || full_power) {
      EnterRoom(false);
    } else {
      LeaveRoom();
    }
    return;
  }
  if (play.m_gamestate == GameUpdate::gamestate_effectscreen || Constant::GetScoreByShooter(m_shooter) < 1) return;
  auto* bullets = SeatCannon::SeatBullets(m_shooter);
  // Nine bullets in flight still allow a shot, ten do not. A running gun change also holds back
  // both new plans and fire.
  if (!bullets || bullets->size() >= static_cast<std::size_t>(kBulletLimit) || m_shootBehavior.isChangeGun) return;

  if (now - m_lastChangeShootingBehavior > m_shootBehavior.time || isFirstEnter) {
    ChangeShootBehavior();
    m_lastChangeShootingBehavior = now;
    if (m_shootBehavior.changeGun != 0) {
      m_shootBehavior.changeGun = 0;
      // Must be true before the routine starts, because its loop tests the flag first and would
      // end at once. changeGun is the one-time request, isChangeGun the change in progress.
      m_shootBehavior.isChangeGun = true;
      gun_change_ = StartRoutine(WaitingChangeGun(e.random().Range(0.6f, 1.1f)));
    }
  }
  if (now - m_lastChangeFindingTargetBehavior > m_FindingTargetBehavior.time) {
    ChangeFindingTargetBehavior();
    m_lastChangeFindingTargetBehavior = now;
  }
  const bool dragon = play.m_specialEvent == GameUpdate::SpecialEvent::dragon;
  float interval = m_shootBehavior.timeBetween2Bullet;
  // The factor is drawn anew on each frame, so the pause between taps varies even within one plan.
  if (dragon) interval *= e.random().Range(0.5f, 1.2f);
  if (!(m_shootBehavior.isShoot || dragon) || !(now - lastShootBulletTime > interval)) return;
  if (dragon) {
    // Only the seat that killed the dragon taps, and the stamp spaces its taps like shots. Other
    // seats hold their fire until the event ends.
    if (play.m_shooterKillDragon == m_shooter) {
      lastShootBulletTime = now;
      play.DragonTap(e, false);
    }
    return;
  }
  Fire(now);
}

void OtherController::Fire(float now) {
  GameUpdate& play = GameUpdate::Instance();
  engine::Vector2 target = RandomScreenPoint();
  // With an empty fish list the random point stands, even during a boss event.
  if (!play.m_fishArray.empty()) {
    if (play.m_specialEvent == GameUpdate::SpecialEvent::chronofish) {
      target = FindingTarget(FindingChronoFish);
    } else if (play.m_specialEvent == GameUpdate::SpecialEvent::frozen_mermaid && play.frozenMermaid) {
      target = FindingTarget(FindingFrozenMermaid);
    } else {
      target = FindingTarget(m_FindingTargetBehavior.findingTarget);
    }
  }
  const engine::Camera& camera = engine().camera();
  if (target.x < 0.0f || target.x > static_cast<float>(camera.ScreenWidth()) || target.y < 0.0f ||
      target.y > static_cast<float>(camera.ScreenHeight())) {
    // Leaves before lastShootBulletTime is stamped, so the next frame may try another target
    // without waiting out the interval.
    return;
  }
  lastShootBulletTime = now;
  const engine::Vector3 cannon = Util::WorldToScreenPoint(gameObject().position());
  const float angle = SeatCannon::AimAngle(cannon.xy(), target);
  // Only the displayed cannon angle is limited to the seat's side; FireBullet receives the
  // unclamped aim as well.
  const float shown = ShownAngle(angle, m_shooter);
  // Comes before FireBullet because it copies the current seat, gauge and animator into core_.
  BeginShooting();
  core_.FireBullet(engine(), gameObject(), angle, shown, typeGun, gunWidth);
}

void OtherController::OnAnimationEvent(std::string_view name) {
  if (name == "EndShooting") EndShooting();
}

void OtherController::OnDestroy() {
  // The seat test also keeps the index valid if m_shooter was changed after Start.
  if (!disabled_ && SeatCannon::ValidSeat(m_shooter)) {
    GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(m_shooter)].clear();
  }
}
