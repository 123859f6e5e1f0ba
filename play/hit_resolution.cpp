/*
 * Resolves a bullet's contact with a fish or one of the two bosses. The three contact handlers
 * share one path: identify the bullet, take it off its seat's list, lower the target's hp by one,
 * let OutcomeControl act if the bullet is the user's, then choose between hurt and death.
 * FinishBullet comes last because the steps before it still read the bullet's gun, bonus and
 * shooter. The seat lists and the live fish list belong to GameUpdate, and OutcomeControl can
 * reach that fish list through SetFishHP.
 */
#include "play/hit_resolution.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "play/background_controller.h"
#include "play/boss_chrono_fish_ctrl.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/bullet_controller.h"
#include "play/fish_controller.h"
#include "play/game_update.h"
#include "play/play_screens_port.h"
#include "play/player_controller.h"
#include "state/constant.h"

namespace {

std::vector<engine::Ref<BulletController>>* SeatList(std::int32_t seat) {
  if (seat < 0 || seat > 3) return nullptr;
  return &GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(seat)];
}

}  // namespace

// Null means the collider is no bullet, and the handlers then leave without changing anything.
BulletController* HitResolution::BulletOf(engine::Collider2D& other) {
  if (!other.HasObject()) return nullptr;
  engine::GameObject& object = other.gameObject();
  if (object.tag() != "Bullet") return nullptr;
  return object.GetComponent<BulletController>();
}

void HitResolution::TakeBullet(BulletController& bullet) {
  if (auto* list = SeatList(bullet.m_Shooter)) {
    // Drops references that have already died along with this bullet, so the size read later by
    // FinishBullet is not inflated by them.
    std::erase_if(*list, [&bullet](const engine::Ref<BulletController>& b) { return !b || b.get() == &bullet; });
  }
  bullet.Explode();
}

bool HitResolution::IsUserBullet(const BulletController& bullet) {
  return bullet.m_Shooter == PlayerController::m_posShooter;
}

void HitResolution::ApplyOutcomeControl(const OutcomeControl::Target& target, const BulletController& bullet,
                                        engine::Engine& engine) {
  engine::Random& random = engine.random();
  // The last callback runs SetFishHP over the live list, which can include the fish just hit. The
  // handlers therefore test hp only after this call.
  OutcomeControl::ApplyToUserHit(
      target, bullet.typeGun, bullet.m_bonusTime, engine.time().FrameClockMs(), GameUpdate::m_lasTimeSubmit,
      [&random](std::int32_t lo, std::int32_t hi) { return random.Range(lo, hi); },
      [](std::int32_t offset) { SetFishHP(offset); });
}

// Must follow TakeBullet: the seat list then no longer holds this bullet, so its size counts the
// others. With a score of 0, the score is submitted when none or one remains, and not when two do.
void HitResolution::FinishBullet(BulletController& bullet, bool wasUserBullet) {
  engine::Engine& engine = bullet.engine();
  engine.Destroy(bullet.gameObject());
  if (!wasUserBullet) return;
  const auto* list = SeatList(PlayerController::m_posShooter);
  const std::size_t flying = list ? list->size() : 0;
  if (PlayerController::getPlayerScore() < 1 && flying <= 1) {
    engine::Ports::Get<PlayScreensPort>().submitCurrentScore(true, 0);
  }
}

void HitResolution::OnFishContact(FishController& fish, engine::Collider2D& other) {
  BulletController* bullet = BulletOf(other);
  if (!bullet) return;
  TakeBullet(*bullet);
  // The guard stops the decrement at the smallest value, where one more step would be signed
  // overflow.
  if (fish.body.hp > std::numeric_limits<std::int32_t>::min()) fish.body.hp -= 1;

  const bool user = IsUserBullet(*bullet);
  if (user) {
    ApplyOutcomeControl({fish.body.type, fish.body.score, fish.body.hp, fish.body.m_forceDied, fish.body.m_forceAlive},
                        *bullet, fish.engine());
  }

  GameUpdate& play = GameUpdate::Instance();
  if (fish.body.hp > 0) {
    fish.ChangeState(FishController::Hurt);
    fish.StartHurt();
  } else if (FishController::isDragon(fish.body.type)) {
    // The dragon pays nothing now: its death starts the dragon event.
    fish.DestroyMe();
    BackgroundController::SetShake(5.0f, true);
    // The killing bullet's data is stored before DragonAppear, since the bullet itself is
    // destroyed at the end of the handler.
    play.m_shooterKillDragon = bullet->m_Shooter;
    play.m_typeGunKillDragon = bullet->typeGun;
    play.m_timeBunus = bullet->m_bonusTime;
    play.DragonAppear();
  } else {
    // Read before SetFishDie, so the bonus test below judges the fish as it was when the bullet
    // struck.
    const bool was_alive = fish.IsAlive();
    fish.SetFishDie(bullet->typeGun, bullet->m_bonusTime, bullet->m_Shooter, 0);
    if (was_alive && Constant::isUsingNewFeature && fish.specialType != 0 && !play.isFullPowerMode()) {
      // Only a user's bullet in control mode 0 has the possible payout summed and passed on; other
      // hits hand over false and 0.
      const bool task_rule = user && Constant::m_AIControlMode == 0;
      if (OutcomeControl::GrantBonusEvent(task_rule, task_rule ? CalcScoreIfSpecialFishDie() : 0)) {
        play.ChangeToSpecialFishDie(bullet->typeGun, bullet->m_bonusTime, bullet->m_Shooter, fish.specialType);
      } else {
        fish.ChangeState(FishController::Hurt);
        fish.StartHurt();
      }
    }
  }

  FinishBullet(*bullet, user);
}

void HitResolution::OnMermaidContact(Boss_FrozenMermaidCtrl& boss, engine::Collider2D& other) {
  BulletController* bullet = BulletOf(other);
  if (!bullet) return;
  TakeBullet(*bullet);
  if (boss.body.hp > std::numeric_limits<std::int32_t>::min()) boss.body.hp -= 1;
  const bool user = IsUserBullet(*bullet);
  if (user) {
    ApplyOutcomeControl(
        {Boss_FrozenMermaidCtrl::kType, boss.body.score, boss.body.hp, boss.body.m_forceDied, boss.body.m_forceAlive},
        *bullet, boss.engine());
  }
  if (boss.body.hp > 0) {
    boss.ChangeFishState(Boss_FrozenMermaidCtrl::Hurt);
    // During full power mode, or once the boss is no longer alive, a hit that leaves no hp uses up
    // the bullet and changes no state. Otherwise the grant is asked first, and a refusal shows a
    // hurt boss without calling SetFishDie.
    boss.StartHurt();
  } else if (boss.IsAlive() && !GameUpdate::Instance().isFullPowerMode()) {
    const bool task_rule = user && Constant::m_AIControlMode == 0;
    if (OutcomeControl::GrantBonusEvent(task_rule, task_rule ? CalcScoreIfSpecialFishDie() : 0)) {
      boss.SetFishDie(bullet->typeGun, bullet->m_bonusTime, bullet->m_Shooter, false);
      boss.StartBonus();
    } else {
      boss.ChangeFishState(Boss_FrozenMermaidCtrl::Hurt);
      boss.StartHurt();
    }
  }
  FinishBullet(*bullet, user);
}

void HitResolution::OnChronoContact(Boss_ChronoFishCtrl& boss, engine::Collider2D& other) {
  // Tested before the bullet is looked up, so a bullet touching a dead boss is not taken and stays
  // in its seat's list.
  if (!boss.IsAlive()) return;
  BulletController* bullet = BulletOf(other);
  if (!bullet) return;
  TakeBullet(*bullet);
  if (boss.body.hp > std::numeric_limits<std::int32_t>::min()) boss.body.hp -= 1;
  // Each hit earns 10 points plus 10 per gun type step, the last one included: gun 0 adds 10, gun
  // 3 adds 40. The 64-bit sum is clamped, so the total cannot wrap or turn negative.
  const std::int64_t points = std::int64_t{boss.m_points} + std::int64_t{bullet->typeGun} * 10 + 10;
  boss.m_points = static_cast<std::int32_t>(std::clamp<std::int64_t>(points, 0, std::numeric_limits<std::int32_t>::max()));
  boss.updateScore();
  const bool user = IsUserBullet(*bullet);
  if (user) {
    ApplyOutcomeControl(
        {Boss_ChronoFishCtrl::kType, boss.body.score, boss.body.hp, boss.body.m_forceDied, boss.body.m_forceAlive},
        *bullet, boss.engine());
  }
  if (boss.body.hp > 0) {
    boss.StartHurt();
  } else {
    boss.SetFishDie(bullet->typeGun, bullet->m_bonusTime, bullet->m_Shooter, false);
  }
  FinishBullet(*bullet, user);
}

// Adds up what the living, visible fish other than bosses are worth at the player's current gun,
// not the bullet's. Fish scores of 10 and 25 with a factor of 4 give 140; a gun outside the table
// gives 0.
std::int32_t HitResolution::CalcScoreIfSpecialFishDie() {
  const std::int32_t gun = PlayerController::typeGun;
  const std::int64_t multiplier = (gun >= 0 && static_cast<std::size_t>(gun) < Constant::timeScore.size())
                                      ? Constant::timeScore[static_cast<std::size_t>(gun)]
                                      : 0;
  std::int64_t sum = 0;
  for (const engine::Ref<FishController>& ref : GameUpdate::Instance().m_fishArray) {
    FishController* fish = ref.get();
    if (!fish || !fish->IsAlive() || FishController::isBoss(fish->body.type) || fish->IsOutOfScreen()) continue;
    // Each term fits in 64 bits; the clamp keeps the running sum there too.
    sum = std::clamp<std::int64_t>(sum + std::int64_t{fish->body.score} * multiplier,
                                   std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(sum);
}

void HitResolution::SetFishHP(std::int32_t offset) {
  if (Constant::isEnableLog) engine::Log::Info("=====SetFishHP:" + std::to_string(offset));
  for (const engine::Ref<FishController>& ref : GameUpdate::Instance().m_fishArray) {
    FishController* fish = ref.get();
    // Fish at 1 hp or less are left out, so a positive offset does not rescue one that is about to
    // die.
    if (!fish || !fish->IsAlive() || fish->IsOutOfScreen() || fish->body.hp < 2) continue;
    // The offset grows with the type: 2 on a type 4 fish with 3 hp gives 3 + 2 * 5 = 13. An offset
    // of -2 gives -7, which is logged as it stands and then stored as 1, so this method does not
    // bring a fish to 0.
    const std::int64_t raised =
        std::int64_t{fish->body.hp} + std::int64_t{offset} * (std::int64_t{fish->body.type} + 1);
    if (Constant::isEnableLog) {
      engine::Log::Info("=====SetFishHP type => Old => New: " + std::to_string(fish->body.type) + " => " +
                        std::to_string(fish->body.hp) + " => " + std::to_string(raised));
    }
    fish->body.hp =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(raised, 1, std::numeric_limits<std::int32_t>::max()));
  }
}
