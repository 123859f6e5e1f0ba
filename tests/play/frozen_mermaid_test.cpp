#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "cannon_field.h"
#include "engine/collider.h"
#include "engine/ports.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/boss_port.h"
#include "play/fish_controller.h"
#include "play/hit_resolution.h"
#include "play/play_stats.h"

namespace {

using cannon_field::Field;

// The frozen mermaid on the cannon field with the play state at work (the user at seat 0, no herd
// unless a test makes the spawner), made and placed through the shipped boss port as a herd makes it.
class FrozenMermaid : public Field {
 public:
  void SetUp() override {
    Field::SetUp();
    LoadFieldWithPlayState();
    PlayStats::Install();
    Constant::isUsingNewFeature = true;
    for (engine::GameObject* fish : engine.FindGameObjectsWithTag("Fish")) engine.activeScene().Destroy(*fish);
    play().m_fishArray.clear();
  }
  GameUpdate& play() { return GameUpdate::Instance(); }
  Boss_FrozenMermaidCtrl& Mermaid(float x, float y, int direction) {
    BossPort& port = engine::Ports::Get<BossPort>();
    EXPECT_TRUE(port.ready(20));
    engine::GameObject* boss = engine.Instantiate(PrefabManager::Instance().frozenmermaid);
    play().frozenMermaid = boss->ref();
    port.start(*boss, 20);
    port.place(*boss, x, y, direction, engine::Color::White(), 20);
    return *boss->GetComponent<Boss_FrozenMermaidCtrl>();
  }
  // A fish of type 3 standing at the world point (x, y).
  engine::Ref<FishController> StandingFish(float x, float y, int score) {
    HerdFishController herd(engine);
    auto& fish = *herd.InitFish(3)->GetComponent<FishController>();
    fish.Init(x, y, 1, 0, false, HerdFishController::HurtColor(3));
    fish.body.type = 3;
    engine.Step();
    fish.body.moving = false;
    fish.body.score = score;
    fish.body.hp = 100;
    return fish.ref<FishController>();
  }
};

TEST_F(FrozenMermaid, ItsArrivalStartsTheEventItSwimsInFromItsPlaceAndLeavingAliveEndsItWithoutPay) {
  const float edge = -Util::WorldSize.x - 0.7f;
  Boss_FrozenMermaidCtrl& boss = Mermaid(edge, 1.0f, 1);
  engine::Ref<Boss_FrozenMermaidCtrl> ref = boss.ref<Boss_FrozenMermaidCtrl>();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::frozen_mermaid);
  EXPECT_EQ(PlayStats::eventsFrozenMermaid, 1);
  EXPECT_FALSE(engine::Ports::Get<BossPort>().ready(20)) << "one mermaid at a time";
  engine.Step();
  // Not judged out of the screen where it was parked: it swims from the spawner's place.
  ASSERT_TRUE(ref);
  EXPECT_EQ(boss.m_bossState, Boss_FrozenMermaidCtrl::Boss_Waiting);
  EXPECT_NEAR(boss.gameObject().position().x, edge, 0.5f);
  EXPECT_TRUE(boss.gameObject().GetComponent<engine::Collider2D>()->enabled());
  EXPECT_EQ(boss.body.type, 20);
  engine.StepFrames(60);
  EXPECT_GT(boss.gameObject().position().x, edge);

  // Far beyond an edge it leaves: the event ends, nothing is paid, the handles read empty.
  boss.body.x = -5000.0f;
  engine.StepFrames(3);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(play().frozenMermaid);
  EXPECT_FALSE(play().frozenMermaidCtrl);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(Constant::GetScoreByShooter(seat), 0);
}

TEST_F(FrozenMermaid, TheBlastSquareCatchesWhatOverlapsItNotWhatTouchesIt) {
  Boss_FrozenMermaidCtrl& boss = Mermaid(0.0f, 0.0f, 1);
  engine.Step();
  // It may have swum a little in the frame just stepped; back at the origin, the square's sides
  // lie at exactly 3 units, which the thousandth case depends on.
  boss.gameObject().SetPosition({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    engine::Bounds fish;
    bool caught;
  };
  // The square reaches 3 units each way and overlap is strict: a fish starting at x = 3.0 is
  // missed, one starting at 2.999 is caught. The last fish has no corner inside the square and
  // still counts.
  const Case cases[] = {
      {"inside", {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}}, true},
      {"touching the right edge", {{3.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.0f}}, false},
      {"overlapping by a thousandth", {{2.999f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.0f}}, true},
      {"touching the bottom edge", {{0.0f, -4.0f, 0.0f}, {1.0f, -3.0f, 0.0f}}, false},
      {"beyond the top", {{0.0f, 3.5f, 0.0f}, {1.0f, 4.0f, 0.0f}}, false},
      {"covering the square", {{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boss.isInExploseRange(c.fish), c.caught);
  }
}

TEST_F(FrozenMermaid, AWealthGodKillWhileTheMermaidStillSwimsIsCountedAsAFishKill) {
  Constant::SetScoreUser(1000);
  Boss_FrozenMermaidCtrl& boss = Mermaid(0.0f, 0.0f, 1);
  engine.Step();
  ASSERT_TRUE(boss.IsAlive());
  // The wealth god's event takes the event slot while the boss is still on screen.
  play().m_specialEvent = GameUpdate::SpecialEvent::thantai;
  EXPECT_TRUE(play().IsHaveFrozenMermaidOnScreen());
  engine::Ref<FishController> fish = StandingFish(3.0f, 1.0f, 10);
  const std::int32_t got_fish = Constant::m_ScoreGotFish;
  fish->SetFishDie(1, 1, 0, 1);  // gun 1 (x20), a kill of the event
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + 10 * 20);
  EXPECT_EQ(Constant::m_ScoreGotFish, got_fish + 10 * 20);

  // Once the boss has gone, such a kill is the wealth god's again.
  engine.activeScene().Destroy(boss.gameObject());
  engine.Step();
  EXPECT_FALSE(play().IsHaveFrozenMermaidOnScreen());
}

TEST_F(FrozenMermaid, AKilledMermaidPaysItsKillerThenExplodesAtItsPointsPayingTheFishItCatches) {
  Constant::SetScoreUser(1000);
  Boss_FrozenMermaidCtrl& boss = Mermaid(0.0f, 0.0f, 1);
  engine::Ref<Boss_FrozenMermaidCtrl> ref = boss.ref<Boss_FrozenMermaidCtrl>();
  engine.Step();
  boss.body.score = 100;
  const std::int32_t got_fish = Constant::m_ScoreGotFish;
  boss.SetFishDie(2, 2, 0, false);  // gun 2 (x30) with the full-power bonus
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + 100 * 2 * 30);
  EXPECT_EQ(Constant::m_ScoreGotFish, got_fish + 100 * 2 * 30);  // kind FishDied
  boss.StartBonus();
  ASSERT_GE(boss.exploseTime, 1);
  ASSERT_LE(boss.exploseTime, 4);
  EXPECT_EQ(boss.cur_explosePos, 0);
  // Distinct areas, each point within 2 units of its area's centre.
  for (std::int32_t i = 0; i < boss.exploseTime; ++i) {
    const engine::Vector3 p = boss.explosePos[static_cast<std::size_t>(i)];
    const auto near = std::find_if(boss.EXPLOSE_AREA.begin(), boss.EXPLOSE_AREA.end(), [&p](const engine::Vector3& a) {
      return std::abs(p.x - a.x) <= 2.0f && std::abs(p.y - a.y) <= 2.0f;
    });
    EXPECT_NE(near, boss.EXPLOSE_AREA.end());
  }
  // A fish waits at every explosion point, and one far from all of them.
  std::vector<engine::Ref<FishController>> caught;
  for (const engine::Vector3& p : boss.explosePos) caught.push_back(StandingFish(p.x, p.y, 10));
  engine::Ref<FishController> spared = StandingFish(Util::WorldSize.x - 0.6f, Util::WorldSize.y - 0.6f, 10);
  bool spared_in_reach = false;
  for (const engine::Vector3& p : boss.explosePos) {
    spared_in_reach |= std::abs(p.x - spared->gameObject().position().x) < 3.5f &&
                       std::abs(p.y - spared->gameObject().position().y) < 3.5f;
  }

  // Fire is held while it dies and explodes.
  EXPECT_TRUE(engine::Ports::Get<BossPort>().frozenMermaidDying());
  for (int i = 0; i < 60 * 20 && ref; ++i) engine.Step();
  EXPECT_FALSE(ref) << "the mermaid is gone after its last explosion";
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
  for (const auto& fish : caught) EXPECT_FALSE(fish) << "a caught fish is removed at once";
  if (!spared_in_reach) {
    EXPECT_TRUE(spared && spared->IsAlive());
  }
  // Each caught fish paid the killer with bonus 1 (a point's square may hold more than its own).
  const std::int32_t blast_pay = Constant::GetScoreByShooter(0) - (1000 + 6000);
  EXPECT_GE(blast_pay, static_cast<std::int32_t>(caught.size()) * 10 * 30);
  EXPECT_EQ(blast_pay % (10 * 30), 0);
}

TEST_F(FrozenMermaid, BulletsKillItOnlyOutsideFullPowerAndWithinTheQuota) {
  struct Case {
    const char* name;
    bool fullPower;
    int player, all;
    bool dies;
  };
  const Case cases[] = {
      {"granted", false, 0, 0, true},
      {"full power: lives on", true, 0, 0, false},
      {"over the share: a flash", false, 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    Constant::m_AIControlMode = 2;
    Boss_FrozenMermaidCtrl& boss = Mermaid(0.0f, 0.0f, 1);
    engine.Step();
    boss.body.hp = 1;
    play().ChangeFullPowerModeForShooter(2, c.fullPower);
    Constant::m_ThanTaiCountOfPlayer = c.player;
    Constant::m_ThanTaiCountOfALL = c.all;
    engine::GameObject& object = engine.activeScene().CreateObject("bullet");
    object.SetTag("Bullet");
    object.AddComponent<engine::Collider2D>().SetCircle(0.2f);
    auto& bullet = object.AddComponent<BulletController>();
    bullet.typeGun = 1;
    bullet.m_Shooter = 2;
    bullet.m_bonusTime = 1;
    HitResolution::OnMermaidContact(boss, *object.GetComponent<engine::Collider2D>());
    EXPECT_EQ(boss.IsAlive(), !c.dies);
    EXPECT_EQ(boss.cur_explosePos, c.dies ? 0 : -1);
    EXPECT_EQ(Constant::GetScoreByShooter(2) > 0, c.dies);
    EXPECT_EQ(boss.GetFishState(), c.dies ? Boss_FrozenMermaidCtrl::Die
                                          : c.fullPower ? Boss_FrozenMermaidCtrl::Swimming : Boss_FrozenMermaidCtrl::Hurt);
  }
}

TEST_F(FrozenMermaid, WhileItLivesItMakesAHerdEveryOneAndAHalfSecondsOnThePlayStatesClock) {
  play().m_herdFishController = std::make_unique<HerdFishController>(engine);
  Boss_FrozenMermaidCtrl& boss = Mermaid(0.0f, 0.0f, 1);
  engine.Step();
  boss.body.moving = false;
  const float start = play().m_lastCreate;
  engine.StepFrames(4 * 60);
  EXPECT_GT(play().m_lastCreate, start + 2.9f);
  EXPECT_GT(PlayStats::fishSpawned, 0);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::frozen_mermaid);
}

}  // namespace
