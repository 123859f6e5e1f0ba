#include <gtest/gtest.h>

#include "content/event_templates.h"
#include "play/fairy_char_than_tai_ctrl.h"

#include <string>
#include <vector>

#include "engine/sprite_renderer.h"
#include "fish_world_fixture.h"

namespace {

class HitResolutionTest : public FishWorld {
 protected:
  void SetUp() override {
    FishWorld::SetUp();
    Constant::isUsingNewFeature = false;
    Constant::m_AIControlMode = 2;  // no force rules unless a case asks for them
  }
  // A started fish of `type` at the world point (x, y) with the hit points and score given.
  FishController& StartedFish(int type, int hp, int score, float x = 0.0f, float y = 0.0f) {
    FishController& fish = MakeFish(type, x, y);
    engine.Step();
    fish.body.hp = hp;
    fish.body.score = score;
    return fish;
  }
  std::size_t Bullets(int seat) { return GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(seat)].size(); }
};

TEST_F(HitResolutionTest, OnlyABulletIsResolved) {
  FishController& fish = StartedFish(2, 3, 10);
  engine::GameObject& rock = engine.activeScene().CreateObject("rock");
  auto& collider = rock.AddComponent<engine::Collider2D>();
  HitResolution::OnFishContact(fish, collider);
  EXPECT_EQ(fish.body.hp, 3);
  rock.SetTag("Bullet");  // tagged, but no bullet record
  HitResolution::OnFishContact(fish, collider);
  EXPECT_EQ(fish.body.hp, 3);
  EXPECT_FALSE(rock.destroyMarked());
}

TEST_F(HitResolutionTest, AHitThatLeavesHitPointsFlashesTheFishAndConsumesTheBullet) {
  FishController& fish = StartedFish(1, 3, 10);
  BulletController& bullet = MakeBullet(1, 4, {5.0f, 5.0f, 0.0f});
  MakeBullet(1, 4, {5.0f, 5.0f, 0.0f});
  HitResolution::OnFishContact(fish, ColliderOf(bullet));
  EXPECT_EQ(fish.body.hp, 2);
  EXPECT_TRUE(fish.IsAlive());
  EXPECT_EQ(fish.m_state, FishController::Hurt);
  EXPECT_EQ(fish.sr->color, HerdFishController::HurtColor(1));
  EXPECT_EQ(Bullets(1), 1u);  // the other bullet stays listed
  EXPECT_TRUE(bullet.gameObject().destroyMarked());
  EXPECT_EQ(Constant::m_ScoreDownRight, 0);
}

TEST_F(HitResolutionTest, AKillPaysTheBulletsSeatScoreTimesMultiplierTimesBonusTime) {
  struct Case {
    const char* name;
    int seat;
    int gun;
    int bonus;
    int score;
    int pay;
  };
  // Gun 9 multiplies by 100, so a score of 7 at bonus time 2 pays 7 * 100 * 2 = 1400; gun 13
  // multiplies by 500, so 3 pays 1500.
  const Case cases[] = {
      {"user, gun 0", 0, 0, 1, 7, 70},         {"user, gun 9", 0, 9, 1, 7, 700},
      {"user, full power", 0, 9, 2, 7, 1400},  {"computer, gun 13", 2, 13, 1, 3, 1500},
      {"computer, full power", 3, 12, 2, 5, 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    FishController& fish = StartedFish(4, 1, c.score);
    BulletController& bullet = MakeBullet(c.seat, c.gun, {}, c.bonus);
    HitResolution::OnFishContact(fish, ColliderOf(bullet));
    EXPECT_FALSE(fish.IsAlive());
    EXPECT_EQ(Constant::GetScoreByShooter(c.seat), c.pay);
    // This total counts the user's kills only, so it stays 0 for seats 2 and 3.
    EXPECT_EQ(Constant::m_ScoreGotFish, c.seat == 0 ? c.pay : 0);
  }
}

TEST_F(HitResolutionTest, TheContactPassKillsOnceAndTheSecondBulletFliesOn) {
  Constant::FishTypeHP_EasyMode[0] = {1, 1};
  Constant::FishTypeHP_HardMode[0] = {1, 1};
  FishController& fish = MakeFish(0);
  engine::Ref<BulletController> first = MakeBullet(1, 2, {}).ref<BulletController>();
  BulletController& second = MakeBullet(1, 2, {});
  engine.Step();  // the fish starts with 1 hit point, moves a pixel, and both bullets overlap it
  EXPECT_FALSE(fish.IsAlive());
  EXPECT_EQ(Constant::m_ScoreDownRight, fish.body.score * 30);
  ASSERT_EQ(Bullets(1), 1u);
  EXPECT_EQ(GameUpdate::Instance().m_bulletArray[1][0].get(), &second);
  EXPECT_FALSE(first);  // destroyed at the end of the frame
  engine.StepFrames(5);
  EXPECT_EQ(Constant::m_ScoreDownRight, fish.body.score * 30);  // a dead fish has no collider
  EXPECT_EQ(Bullets(1), 1u);
}

TEST_F(HitResolutionTest, ABulletOverThreeFishHitsOnlyTheFirst) {
  FishController& a = MakeFish(5);
  FishController& b = MakeFish(5);
  FishController& c = MakeFish(5);
  engine.Step();
  for (FishController* f : {&a, &b, &c}) f->body.hp = 5;
  MakeBullet(1, 0, a.gameObject().position());
  engine.Step();
  EXPECT_EQ(a.body.hp, 4);
  EXPECT_EQ(b.body.hp, 5);
  EXPECT_EQ(c.body.hp, 5);
  EXPECT_EQ(Bullets(1), 0u);
}

// The user's last bullet at a zero balance and the submission it sends: see LastBullet in the
// request tests, which play it in the play scene against the loopback server.

TEST_F(HitResolutionTest, OnlyTheUsersBulletsGoThroughTheOutcomeControl) {
  // Mode 0 with the user below the task range: the force-died rule would save the fish.
  Constant::m_AIControlMode = 0;
  Constant::m_TaskScoreStart = 1000;
  Constant::m_TaskScore = 5000;
  Constant::m_TaskTimes = 100;
  Constant::m_ScoreSpent = 500;
  Constant::RatioAuto = 1;
  const int ratio = Constant::Ratio;

  FishController& computer_target = StartedFish(6, 1, 10);
  HitResolution::OnFishContact(computer_target, ColliderOf(MakeBullet(2, 0, {})));
  EXPECT_FALSE(computer_target.IsAlive());
  EXPECT_EQ(computer_target.body.m_forceDied, 0);
  EXPECT_EQ(Constant::m_ForceDied, 0);
  EXPECT_EQ(Constant::Ratio, ratio);

  FishController& user_target = StartedFish(6, 1, 10);
  engine.random().Script({4});
  HitResolution::OnFishContact(user_target, ColliderOf(MakeBullet(0, 0, {})));
  EXPECT_TRUE(user_target.IsAlive());
  EXPECT_EQ(user_target.body.hp, 4);
  EXPECT_EQ(user_target.body.m_forceDied, 1);
  EXPECT_EQ(Constant::m_ForceDied, 1);
  EXPECT_NE(Constant::Ratio, ratio);  // micro control raised it
  // The rule acts once per fish: the next hits resolve as they are.
  for (int hit = 0; hit < 4; ++hit) HitResolution::OnFishContact(user_target, ColliderOf(MakeBullet(0, 0, {})));
  EXPECT_FALSE(user_target.IsAlive());
  EXPECT_EQ(Constant::m_ForceDied, 1);
}

TEST_F(HitResolutionTest, AboveTheBandAKillingHitIsRefilledOnceThenTheNextKills) {
  Constant::m_AIControlMode = 0;
  Constant::m_ScoreGot = 100000;  // far above the task range [0, 0]
  FishController& fish = StartedFish(3, 1, 10);
  HitResolution::OnFishContact(fish, ColliderOf(MakeBullet(0, 0, {})));
  EXPECT_TRUE(fish.IsAlive());
  EXPECT_EQ(fish.body.hp, Constant::FishTypeHP_HardMode[3][0]);
  fish.body.hp = 1;
  HitResolution::OnFishContact(fish, ColliderOf(MakeBullet(0, 0, {})));
  EXPECT_FALSE(fish.IsAlive());
  EXPECT_EQ(Constant::m_ForceAlive, 1);
}

TEST_F(HitResolutionTest, TheDragonsDeathPaysNothingAndStartsTheDragonEvent) {
  FishController& dragon = StartedFish(19, 1, 100);
  // Taken before the hit, since the dragon's object is gone after the next step and must not be
  // reached through the plain reference.
  engine::Ref<FishController> ref = dragon.ref<FishController>();
  HitResolution::OnFishContact(dragon, ColliderOf(MakeBullet(3, 11, {}, 2)));
  EXPECT_EQ(GameUpdate::Instance().m_specialEvent, GameUpdate::SpecialEvent::dragon);
  EXPECT_EQ(GameUpdate::Instance().m_gamestate, GameUpdate::gamestate_dragonFishDie);
  EXPECT_EQ(GameUpdate::Instance().m_dragonClick, 5);
  EXPECT_EQ(Constant::m_ScoreTopRight, 0);
  EXPECT_TRUE(GameUpdate::Instance().m_fishArray.empty());
  EXPECT_FLOAT_EQ(BackgroundController::shake, 5.0f);
  EXPECT_TRUE(BackgroundController::isLooping);
  // Seat, gun and bonus time match the arguments of the killing bullet, which is how the dragon
  // event knows who fired and with what.
  EXPECT_EQ(GameUpdate::Instance().m_shooterKillDragon, 3);
  EXPECT_EQ(GameUpdate::Instance().m_typeGunKillDragon, 11);
  EXPECT_EQ(GameUpdate::Instance().m_timeBunus, 2);
  engine.Step();
  EXPECT_FALSE(ref);
}

TEST_F(HitResolutionTest, ASpecialFishsDeathStartsTheWealthGodEventWithinTheQuota) {
  struct Case {
    const char* name;
    bool newFeature;
    bool fullPower;
    int player, all;  // the event counts before
    bool started;
    int allAfter;
  };
  // A computer seat's bullet: the share rule.
  const Case cases[] = {
      {"granted", true, false, 0, 0, true, 1},
      {"over the share", true, false, 1, 4, false, 4},
      {"full power", true, true, 0, 0, false, 0},
      {"switch off", false, false, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    // The wealth-god character of the play scene.
    content::RegisterEventTemplates(engine);
    // Order matters here: templates are registered, then loaded as prefabs, and only then can the
    // character be instantiated and handed to the play state.
    PrefabManager::Instance().Load(engine.resources());
    engine::GameObject* character = engine.Instantiate(PrefabManager::Instance().thantai);
    ASSERT_NE(character, nullptr);
    GameUpdate& play = GameUpdate::Instance();
    play.thantaiCtrl = character->GetComponent<FairyChar_ThanTaiCtrl>()->ref<FairyChar_ThanTaiCtrl>();
    FishController& fish = StartedFish(7, 1, 10);
    Constant::isUsingNewFeature = c.newFeature;
    fish.specialType = 1;
    GameUpdate::Instance().ChangeFullPowerModeForShooter(1, c.fullPower);
    Constant::m_ThanTaiCountOfPlayer = c.player;
    Constant::m_ThanTaiCountOfALL = c.all;
    HitResolution::OnFishContact(fish, ColliderOf(MakeBullet(2, 5, {})));
    EXPECT_FALSE(fish.IsAlive());
    EXPECT_EQ(Constant::m_ScoreTopLeft, 10 * 60);  // the kill pays in every case
    EXPECT_EQ(play.m_isSpecialFishDie, c.started);
    EXPECT_EQ(play.m_specialEvent, c.started ? GameUpdate::SpecialEvent::thantai : GameUpdate::SpecialEvent::none);
    if (c.started) {
      EXPECT_EQ(play.SpecialFishDie_typeGun, 5);
      EXPECT_EQ(play.SpecialFishDie_bonusTime, 1);
      EXPECT_EQ(play.SpecialFishDie_shooter, 2);
      EXPECT_EQ(play.SpecialFishDie_typeEvent, 1);
      EXPECT_EQ(play.m_gamestate, GameUpdate::gamestate_specialFishDie);
    }
    EXPECT_EQ(Constant::m_ThanTaiCountOfALL, c.allAfter);
    // A refusal flashes the dead fish on its way.
    const bool refused = c.newFeature && !c.fullPower && !c.started;
    EXPECT_EQ(fish.m_state, refused ? FishController::Hurt : FishController::Die);
  }
}

TEST_F(HitResolutionTest, TheWealthGodEstimateAndTheSeaHardening) {
  PlayerController::typeGun = 2;  // x30
  FishController& small = StartedFish(3, 5, 10);
  FishController& one_left = StartedFish(5, 1, 20);
  FishController& boss = StartedFish(14, 9, 1000);
  FishController& dead = StartedFish(6, 4, 30);
  FishController& away = StartedFish(8, 6, 40);
  dead.body.alive = false;
  const engine::Vector3 far = Util::WorldToScreenPoint(100.0f, 0.0f);
  away.body.x = far.x;
  away.body.y = far.y;
  EXPECT_EQ(HitResolution::CalcScoreIfSpecialFishDie(), (10 + 20) * 30);

  HitResolution::SetFishHP(1);
  EXPECT_EQ(small.body.hp, 5 + 4);
  EXPECT_EQ(one_left.body.hp, 1);
  EXPECT_EQ(boss.body.hp, 9 + 15);
  EXPECT_EQ(dead.body.hp, 4);
  EXPECT_EQ(away.body.hp, 6);
  HitResolution::SetFishHP(-10);  // never below 1
  EXPECT_EQ(small.body.hp, 1);
}

}  // namespace
