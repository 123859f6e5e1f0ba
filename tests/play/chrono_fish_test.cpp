/*
 * Tests the chrono fish boss from its appearance to the end of its event, on the field with the
 * play state at work. A test spawns the boss with Boss(), steps the engine until the boss reaches
 * a wanted state, and delivers hits by handing a bullet straight to HitResolution. Points gather
 * on the boss and reach the shooter's seat score when it is killed. The event and its start time
 * live in the shared GameUpdate record, while the boss can be destroyed during a loop, so tests
 * watch it through a Ref.
 */
#include <gtest/gtest.h>

#include <string>

#include "cannon_field.h"
#include "engine/animator.h"
#include "engine/collider.h"
#include "play/boss_chrono_fish_ctrl.h"
#include "play/fish_controller.h"
#include "play/hit_resolution.h"
#include "play/play_stats.h"

namespace {

using cannon_field::Field;

// A chrono fish that the scene holds (no herd draws one), on the cannon field with the play state
// at work and a few fish of the test's own.
class ChronoFish : public Field {
 public:
  // Fish already in the sea are destroyed and also dropped from m_fishArray, so that a test meets
  // just the fish it makes itself.
  void SetUp() override {
    Field::SetUp();
    LoadFieldWithPlayState();
    PlayStats::Install();
    Constant::isUsingNewFeature = true;
    for (engine::GameObject* fish : engine.FindGameObjectsWithTag("Fish")) engine.activeScene().Destroy(*fish);
    play().m_fishArray.clear();
  }
  GameUpdate& play() { return GameUpdate::Instance(); }
  // Makes a type 2 fish through a short-lived herd controller and returns a Ref, so a test can ask
  // later whether the fish still exists. Its first frame has not run yet; the caller steps the
  // engine.
  engine::Ref<FishController> Fish(float x) {
    HerdFishController herd(engine);
    auto& fish = *herd.InitFish(2)->GetComponent<FishController>();
    fish.Init(x, 0.0f, 1, 0, false, HerdFishController::HurtColor(2));
    fish.body.type = 2;
    return fish.ref<FishController>();
  }
  // Call this after making the fish that the event must hide, because the frame stepped here
  // begins it.
  Boss_ChronoFishCtrl& Boss() {
    engine::GameObject* boss = engine.Instantiate(PrefabManager::Instance().chronofish);
    engine.Step();  // its first frame: the event begins
    return *boss->GetComponent<Boss_ChronoFishCtrl>();
  }
  // Calls the contact handler directly, so the hit lands between two frames without flight or
  // collision. It is worth (gun + 1) * 10 points: gun 0 gives 10, gun 13 gives 140.
  void Hit(Boss_ChronoFishCtrl& boss, int seat, int gun, int bonus = 1) {
    engine::GameObject& object = engine.activeScene().CreateObject("bullet");
    object.SetTag("Bullet");
    object.AddComponent<engine::Collider2D>().SetCircle(0.2f);
    auto& bullet = object.AddComponent<BulletController>();
    bullet.typeGun = gun;
    bullet.m_Shooter = seat;
    bullet.m_bonusTime = bonus;
    HitResolution::OnChronoContact(boss, *object.GetComponent<engine::Collider2D>());
  }
  // Steps until the boss reaches `state` (its clips run at half its drawn speed).
  void Until(Boss_ChronoFishCtrl& boss, Boss_ChronoFishCtrl::BossState state) {
    // At most 1200 steps, twenty seconds at sixty a second, so a boss that stays in another state
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 20 * 60 && boss.m_bossState != state; ++i) engine.Step();
    ASSERT_EQ(boss.m_bossState, state);
  }
  std::string Slot(Boss_ChronoFishCtrl& boss, const char* name) {
    return boss.gameObject().Find(name)->GetComponent<engine::SpriteRenderer>()->sprite;
  }
};

TEST_F(ChronoFish, ItStandsInTheMiddleHidesTheOtherFishCountsItsHitsAndPaysThemToItsKiller) {
  engine::Ref<FishController> other = Fish(-3.0f);
  engine.Step();
  other->body.moving = false;  // it waits out the event where it is
  Boss_ChronoFishCtrl& boss = Boss();
  engine::Ref<Boss_ChronoFishCtrl> ref = boss.ref<Boss_ChronoFishCtrl>();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::chronofish);
  EXPECT_EQ(PlayStats::eventsChronoFish, 1);
  EXPECT_NEAR(boss.gameObject().position().x, 0.0f, 1e-5f);
  // The fish is hidden by switching off its renderer and collider; the object itself stays and
  // gets both back when the event ends.
  EXPECT_FALSE(other->sr->enabled());
  EXPECT_FALSE(other->gameObject().GetComponent<engine::Collider2D>()->enabled());
  EXPECT_TRUE(boss.gameObject().GetComponent<engine::Collider2D>()->enabled());

  Until(boss, Boss_ChronoFishCtrl::Boss_Waiting);  // the appear animation ends
  boss.body.hp = 5;
  // Four hits leave one of the five hit points: 3 * 10 plus 140 makes 170, with the bonus of 2 not
  // multiplied in.
  for (int i = 0; i < 3; ++i) Hit(boss, 1, 0, 2);
  Hit(boss, 1, 13, 2);
  EXPECT_EQ(boss.m_points, 30 + 140);
  EXPECT_TRUE(boss.IsAlive());
  Hit(boss, 1, 13, 2);  // the last hit point
  EXPECT_FALSE(boss.IsAlive());
  // The killing hit counts too: 170 + 140 = 310.
  EXPECT_EQ(Constant::GetScoreByShooter(1), 310) << "the points, whatever the bonus";

  // The Ref turns false once the boss is destroyed; from then on the plain reference must not be
  // used.
  for (int i = 0; i < 600 && ref; ++i) engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->sr->enabled());
  EXPECT_TRUE(other->gameObject().GetComponent<engine::Collider2D>()->enabled());
}

TEST_F(ChronoFish, AliveTenSecondsAfterItAppearedItRunsAwayWithoutPay) {
  Boss_ChronoFishCtrl& boss = Boss();
  engine::Ref<Boss_ChronoFishCtrl> ref = boss.ref<Boss_ChronoFishCtrl>();
  Until(boss, Boss_ChronoFishCtrl::Boss_Waiting);
  // Enough to survive the single hit below. Its 40 points stay on the boss and are lost when it
  // leaves, so seat 2 ends with 0.
  boss.body.hp = 100;
  Hit(boss, 2, 3);
  Until(boss, Boss_ChronoFishCtrl::Boss_Away);
  // Despite its name, BossBeginWaitingTime is already set when the boss appears, so the ten
  // seconds include the appearance.
  EXPECT_GT(engine.time().time() - play().BossBeginWaitingTime, 10.0f);
  for (int i = 0; i < 300 && ref; ++i) engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
  EXPECT_EQ(Constant::GetScoreByShooter(2), 0);
}

TEST_F(ChronoFish, UnderSteadyFireItAppearsOnceAndKeepsTheHitsOfItsAppearance) {
  Boss_ChronoFishCtrl& boss = Boss();
  // The loop can land at most 200 hits (1200 steps, one in six), so the boss can't die during it.
  boss.body.hp = 1000;
  float appearedAt = play().BossBeginWaitingTime;
  // A hit every tenth of a second, from the first frame of the appearance until it stands.
  std::int32_t hits = 0;
  for (int i = 0; i < 20 * 60 && boss.m_bossState == Boss_ChronoFishCtrl::Boss_Appear; ++i) {
    if (i % 6 == 0) {
      Hit(boss, 1, 0);
      ++hits;
    }
    engine.Step();
  }
  ASSERT_EQ(boss.m_bossState, Boss_ChronoFishCtrl::Boss_Waiting);
  EXPECT_EQ(PlayStats::eventsChronoFish, 1);
  EXPECT_EQ(play().BossBeginWaitingTime, appearedAt);
  EXPECT_GT(hits, 2);
  EXPECT_EQ(boss.m_points, hits * 10);
}

TEST_F(ChronoFish, KilledWhileRunningAwayItPaysAndStillEndsItsEvent) {
  Boss_ChronoFishCtrl& boss = Boss();
  engine::Ref<Boss_ChronoFishCtrl> ref = boss.ref<Boss_ChronoFishCtrl>();
  Until(boss, Boss_ChronoFishCtrl::Boss_Waiting);
  // One hit lands while it waits and one while it flees; gun 1 is worth 20 each time, hence 40.
  boss.body.hp = 2;
  Hit(boss, 3, 1);
  Until(boss, Boss_ChronoFishCtrl::Boss_Away);
  Hit(boss, 3, 1);
  EXPECT_EQ(Constant::GetScoreByShooter(3), 40);
  for (int i = 0; i < 600 && ref; ++i) engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
}

TEST_F(ChronoFish, TheCounterShowsItsPointsInFiveSlotsAndKeepsItsSpritesAtZero) {
  Boss_ChronoFishCtrl& boss = Boss();
  struct Case {
    int points;
    const char* donvi;
    const char* chuc;
    const char* chucnghin;
  };
  // Places above the number show 0 rather than going blank: 40 reads 00040, and 123456 reads
  // 23456.
  const Case cases[] = {
      {0, "num/num_0", "num/num_0", "num/num_0"},
      {40, "num/num_0", "num/num_4", "num/num_0"},
      {1230, "num/num_0", "num/num_3", "num/num_0"},
      {99999, "num/num_9", "num/num_9", "num/num_9"},
      {123456, "num/num_6", "num/num_5", "num/num_2"},  // the low five digits, nothing past the slots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    boss.m_points = c.points;
    boss.updateScore();
    EXPECT_EQ(Slot(boss, "Donvi"), c.donvi);
    EXPECT_EQ(Slot(boss, "Chuc"), c.chuc);
    EXPECT_EQ(Slot(boss, "ChucNghin"), c.chucnghin);
  }
  // A dead boss takes no more hits.
  boss.body.hp = 1;
  Hit(boss, 2, 0);
  ASSERT_FALSE(boss.IsAlive());
  // Read after the kill, so the comparison covers the second hit alone; gun 5 would add 60 to a
  // living boss.
  const std::int32_t points = boss.m_points;
  Hit(boss, 2, 5);
  EXPECT_EQ(boss.m_points, points);
}

}  // namespace
