#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ports.h"
#include "content/content.h"
#include "fish_world_fixture.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/boss_port.h"
#include "tests/support/test_world.h"

namespace {

class HerdFishTest : public FishWorld {
 protected:
  void SetUp() override {
    FishWorld::SetUp();
    Constant::isUsingNewFeature = false;
    herd = std::make_unique<HerdFishController>(engine);
  }
  std::vector<FishController*> Fish() {
    std::vector<FishController*> list;
    for (const auto& ref : GameUpdate::Instance().m_fishArray) list.push_back(ref.get());
    return list;
  }
  engine::Vector3 WorldOf(const FishController& f) { return Util::ScreenToWorldPoint(f.body.x, f.body.y); }
  std::unique_ptr<HerdFishController> herd;
};

TEST_F(HerdFishTest, TheTypeDrawFollowsTheCumulativeBounds) {
  struct Case {
    int r;
    int type;
  };
  const Case cases[] = {{1, 0},    {8, 0},    {9, 1},    {88, 10},  {96, 11},  {97, 12},  {102, 12},
                        {103, 13}, {120, 15}, {121, 16}, {123, 16}, {124, 17}, {125, 17}, {126, 18},
                        {128, 19}, {129, 19}, {130, 20}, {131, 20}};
  for (const Case& c : cases) EXPECT_EQ(HerdFishController::TypeForDraw(c.r), c.type) << c.r;
}

TEST_F(HerdFishTest, NoHerdWhileMoreThanThirtyFishLive) {
  for (int i = 0; i < 31; ++i) MakeFish(0, 0.0f, 0.0f);
  const int draws = engine.random().DrawCount();
  herd->MakeHerd(-1);
  EXPECT_EQ(GameUpdate::Instance().m_fishArray.size(), 31u);
  EXPECT_EQ(engine.random().DrawCount(), draws);  // not even a type is drawn

  GameUpdate::Instance().m_fishArray.pop_back();
  engine.random().Script({9, 1, 1, 1});  // type 1, the smallest herd
  herd->MakeHerd(-1);
  EXPECT_EQ(GameUpdate::Instance().m_fishArray.size(), 30u + 5u);
}

TEST_F(HerdFishTest, HerdSizesComeFromTheTypesRange) {
  struct Case {
    int r;           // the type draw
    int sizeDraw;    // scripted, clamped into [min, max)
    int type;
    int count;
  };
  const Case cases[] = {
      {1, 7, 0, 7},  {1, 99, 0, 7}, {1, 0, 0, 5},   {41, 4, 5, 4},   {41, 9, 5, 4},
      {57, 9, 7, 2}, {73, 9, 9, 1}, {128, 9, 19, 1}, {103, 9, 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r * 1000 + c.sizeDraw);
    FreshWorld();
    engine.random().Script({c.r, c.sizeDraw, 1, 1});  // left side, one side for all
    herd->MakeHerd(-1);
    EXPECT_EQ(herd->type, c.type);
    EXPECT_EQ(herd->numHerdFish, c.count);
    ASSERT_EQ(Fish().size(), static_cast<std::size_t>(c.count));
    for (FishController* f : Fish()) EXPECT_EQ(f->body.type, c.type);
  }
}

TEST_F(HerdFishTest, ADrawOfZeroKeepsTheLastTypeAndAnEmptyCellsTypeDrawsAgain) {
  engine.random().Script({0, 1, 1, 1});  // before any herd the kept type is 0
  herd->MakeHerd(-1);
  EXPECT_EQ(herd->type, 0);
  for (int i = 0; i < 3; ++i) engine.random().Range(0, 1);  // nothing else scripted is left

  herd->type = 7;
  engine.random().Script({0, 1, 1, 1});
  herd->MakeHerd(-1);
  EXPECT_EQ(herd->type, 7);
  EXPECT_EQ(Fish().back()->body.type, 7);

  // After a party wave's empty cell the kept type is -1, which names no fish: the herd draws again.
  GameUpdate::Instance().m_fishArray.clear();
  herd->type = -1;
  engine.random().Script({0, 0, 50, 3, 1, 1});
  herd->MakeHerd(-1);
  EXPECT_EQ(herd->type, 6);
  EXPECT_EQ(Fish().size(), 3u);
  EXPECT_EQ(engine.random().ScriptedLeft(), 0u);
}

TEST_F(HerdFishTest, AHerdEntersFromOneSideOrEachFishDrawsItsOwn) {
  const float Wx = Util::WorldSize.x;
  const float Wy = Util::WorldSize.y;
  struct Case {
    const char* name;
    std::vector<int> draws;  // type r, size, g, h, then a side draw per fish when h is even
    std::vector<int> directions;
  };
  const Case cases[] = {
      {"all from the left", {1, 7, 3, 5}, {1, 1, 1, 1, 1, 1, 1}},
      {"all from the right", {1, 7, 4, 7}, {-1, -1, -1, -1, -1, -1, -1}},
      {"each its own", {1, 5, 3, 4, 1, 2, 2, 7, 9}, {1, -1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    engine.random().Script(c.draws);
    herd->MakeHerd(-1);
    const auto fish = Fish();
    ASSERT_EQ(fish.size(), c.directions.size());
    float last_left = -Wx;
    float last_right = Wx;
    for (std::size_t i = 0; i < fish.size(); ++i) {
      EXPECT_EQ(fish[i]->body.direction, c.directions[i]) << i;
      EXPECT_FALSE(fish[i]->isInParty);
      EXPECT_EQ(fish[i]->body.normalVertor, 0);
      const engine::Vector3 p = WorldOf(*fish[i]);
      // Each fish of a side lies one gap (0.4 to 1) farther out than the one before.
      if (c.directions[i] == 1) {
        EXPECT_LE(p.x, last_left - 0.4f + 1e-3f);
        EXPECT_GE(p.x, last_left - 1.0f - 1e-3f);
        last_left = p.x;
      } else {
        EXPECT_GE(p.x, last_right + 0.4f - 1e-3f);
        EXPECT_LE(p.x, last_right + 1.0f + 1e-3f);
        last_right = p.x;
      }
      EXPECT_LE(std::abs(p.y), Wy - 1.5f + 0.2f * static_cast<float>(i + 1) + 1e-3f);
    }
  }
}

TEST_F(HerdFishTest, OnScreenHerdsAreLaidOutAcrossTheSea) {
  const float Wx = Util::WorldSize.x;
  engine.random().Script({1, 7, 3, 5});
  herd->MakeHerd(-1, true);
  const auto fish = Fish();
  ASSERT_EQ(fish.size(), 7u);
  // The first fish of the left side moves inward by up to Wx from one gap outside the edge.
  const engine::Vector3 first = WorldOf(*fish[0]);
  EXPECT_GE(first.x, -Wx - 1.0f - 1e-3f);
  EXPECT_LE(first.x, -0.4f + 1e-3f);
}

TEST_F(HerdFishTest, ADrawnFrozenMermaidIsABossOffScreenOutsideEventsAndTypeZeroOtherwise) {
  struct Case {
    const char* name;
    bool otherBoss;    // the chrono fish is on the sea: one boss at a time
    bool portMissing;  // a build without the bosses
    bool event;
    bool boss;
  };
  const Case cases[] = {
      {"boss ready", false, false, false, true},
      {"during an event", false, false, true, false},
      {"another boss on the sea", true, false, false, false},
      {"boss not installed", false, true, false, false},
  };
  const float Wx = Util::WorldSize.x;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    if (c.portMissing) engine::Ports::Uninstall<BossPort>();
    if (c.otherBoss) GameUpdate::Instance().chronoFish = engine.activeScene().CreateObject("chrono").ref();
    GameUpdate::Instance().m_specialEvent = c.event ? GameUpdate::SpecialEvent::thantai : GameUpdate::SpecialEvent::none;
    engine.random().Script({130, 5, 3, 5});
    herd->MakeHerd(-1, true);  // on screen asked: a boss still enters from off screen
    if (c.boss) {
      ASSERT_TRUE(GameUpdate::Instance().frozenMermaid);
      EXPECT_EQ(GameUpdate::Instance().frozenMermaid->tag(), "Boss");
      // Started: the boss is the play state's, appearing, and its arrival began the event.
      const Boss_FrozenMermaidCtrl* mermaid = GameUpdate::Instance().frozenMermaidCtrl.get();
      ASSERT_NE(mermaid, nullptr);
      EXPECT_EQ(mermaid, GameUpdate::Instance().frozenMermaid->GetComponent<Boss_FrozenMermaidCtrl>());
      EXPECT_EQ(mermaid->GetBossState(), Boss_FrozenMermaidCtrl::Boss_Appear);
      EXPECT_EQ(GameUpdate::Instance().m_specialEvent, GameUpdate::SpecialEvent::frozen_mermaid);
      // Placed once, off the left edge.
      EXPECT_LT(Util::ScreenToWorldPoint(mermaid->body.x, mermaid->body.y).x, -Wx);
      EXPECT_TRUE(Fish().empty());  // the bosses are not in the fish list
      EXPECT_EQ(herd->type, 20);
    } else {
      EXPECT_FALSE(GameUpdate::Instance().frozenMermaid);
      EXPECT_EQ(herd->type, 0);
      EXPECT_EQ(Fish().size(), 5u);
    }
  }
}

TEST_F(HerdFishTest, ThinningKeepsADiagonalLatticeInTheFirstThreeRows) {
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(HerdFishController::ChoseSkip(0, column, true), column % 4 != 0);
    EXPECT_EQ(HerdFishController::ChoseSkip(1, column, true), column % 2 == 0);
    EXPECT_EQ(HerdFishController::ChoseSkip(2, column, true), (column + 2) % 4 != 0);
    EXPECT_TRUE(HerdFishController::ChoseSkip(3, column, true));
    EXPECT_TRUE(HerdFishController::ChoseSkip(4, column, true));
    for (int row = 0; row < 5; ++row) EXPECT_FALSE(HerdFishController::ChoseSkip(row, column, false));
  }
}

class HerdFishParty : public HerdFishTest {
 protected:
  void SetUp() override {
    HerdFishTest::SetUp();
    // 3 rows (offsets -3, 0, 3) x 3 columns, speed 2.3, a column every 1.6 s; cells column by column.
    Constant::party[4] = {3, 3, 23, -1, 16, -3, 0, 3, 1, -1, 2, -1, -1, -1, 9, 10, -1};
  }
  void StartWave(int partyType, int direction, bool skip = false) {
    GameUpdate::PartyParam& wave = GameUpdate::Instance().m_PartyParam;
    wave = GameUpdate::PartyParam{};
    wave.currentPartyIndex = 4;
    wave.currentIndex = 3 + 5;
    wave.direction = direction;
    wave.partyType = partyType;
    wave.isSkipFish = skip;
  }
};

TEST_F(HerdFishParty, ColumnsEnterOneByOneAndTheCallAfterTheLastEndsTheWave) {
  const float Wx = Util::WorldSize.x;
  StartWave(0, 1);
  GameUpdate::PartyParam& wave = GameUpdate::Instance().m_PartyParam;
  herd->MakeHerd(1);
  auto fish = Fish();
  ASSERT_EQ(fish.size(), 2u);
  EXPECT_EQ(fish[0]->body.type, 1);
  EXPECT_EQ(fish[1]->body.type, 2);
  for (FishController* f : fish) {
    EXPECT_TRUE(f->isInParty);
    EXPECT_EQ(f->body.normalVertor, 0);
    EXPECT_EQ(f->body.direction, 1);
    EXPECT_FLOAT_EQ(f->body.speedX, Constant::Ratio_Width * 2.3f);
    EXPECT_NEAR(WorldOf(*f).x, -1.5f * Wx, 1e-3);
  }
  EXPECT_NEAR(WorldOf(*fish[0]).y, -3.0f, 1e-3);
  EXPECT_NEAR(WorldOf(*fish[1]).y, 3.0f, 1e-3);
  EXPECT_EQ(herd->type, 2);
  EXPECT_EQ(wave.currentColumn, 1);
  EXPECT_EQ(wave.currentIndex, 11);

  herd->MakeHerd(1);  // an empty column
  EXPECT_EQ(Fish().size(), 2u);
  EXPECT_EQ(herd->type, -1);
  herd->MakeHerd(1);
  EXPECT_EQ(Fish().size(), 4u);
  EXPECT_EQ(herd->type, -1);  // its last cell is empty
  EXPECT_FALSE(wave.isFinish);
  herd->MakeHerd(1);
  EXPECT_TRUE(wave.isFinish);
  EXPECT_EQ(Fish().size(), 4u);
}

TEST_F(HerdFishParty, EachPartyTypeEntersAlongItsAxis) {
  const float Wx = Util::WorldSize.x;
  const float Wy = Util::WorldSize.y;
  const float t = Wx / Wy;
  struct Case {
    int partyType;
    int direction;
    std::vector<int> axes;  // of the fish made for column 0's first cell
    float x, y;             // world placement of that fish on its first axis (offset -3)
  };
  const Case cases[] = {
      {0, 1, {0, 0}, -1.5f * Wx, -3.0f},
      {0, -1, {0, 0}, 1.5f * Wx, -3.0f},
      {1, 1, {1, 1}, -3.0f, -1.5f * Wy},
      {2, 1, {0, 1, 0, 1}, -1.5f * Wx, -3.0f},
      {3, 1, {2, 2}, -3.0f * -1.5f - Wx, -3.0f * 1.5f / t - Wy},
      {3, -1, {2, 2}, -(-3.0f * -1.5f - Wx), -(-3.0f * 1.5f / t - Wy)},
      {4, 1, {3, 3}, Wx + -3.0f * -1.5f, -3.0f * -1.5f / t - Wy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partyType * 10 + c.direction);
    FreshWorld();
    StartWave(c.partyType, c.direction);
    herd->MakeHerd(1);
    const auto fish = Fish();
    ASSERT_EQ(fish.size(), c.axes.size());
    for (std::size_t i = 0; i < fish.size(); ++i) EXPECT_EQ(fish[i]->body.normalVertor, c.axes[i]);
    const engine::Vector3 p = WorldOf(*fish[0]);
    EXPECT_NEAR(p.x, c.x, 1e-3);
    EXPECT_NEAR(p.y, c.y, 1e-3);
  }
}

TEST_F(HerdFishParty, AThinnedCrossWaveKeepsOnlyTheLatticeCells) {
  Constant::party[4] = {3, 2, 23, -1, 16, -3, 0, 3, 9, 10, 11, 12, 13, 9};
  StartWave(2, 1, true);
  herd->MakeHerd(1);  // column 0: row 0 kept, rows 1 and 2 skipped
  EXPECT_EQ(Fish().size(), 2u);
  herd->MakeHerd(1);  // column 1: row 1 kept
  ASSERT_EQ(Fish().size(), 4u);
  EXPECT_EQ(Fish()[2]->body.type, 13);
}

// The wave's set-up belongs to the play state, which draws on the play scene's engine.
class HerdFishInitParty : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    content::RegisterContent(engine);
    engine.random().Script({0});  // first in the room: an empty sea
    engine.LoadScene("game");
    engine.Step();
  }
};

TEST_F(HerdFishInitParty, TheWaveDrawsARowItsDirectionAndPatternAndWhetherToThin) {
  struct Case {
    std::vector<int> cells;
    bool skip;
  };
  const Case cases[] = {
      {{9, 10, 11, 12, 13, 21}, true}, {{9, 10, 11, 8, 13, 21}, false}, {{9, 10, -1, 12, 13, 21}, false}};
  for (const Case& c : cases) {
    std::vector<int> row = {2, 3, 26, -1, 12, -2, 2};
    row.insert(row.end(), c.cells.begin(), c.cells.end());
    Constant::party[6] = row;
    engine.random().Script({6, 1, 3});
    GameUpdate::Instance().InitParty();
    const GameUpdate::PartyParam& wave = GameUpdate::Instance().m_PartyParam;
    EXPECT_EQ(wave.currentPartyIndex, 6);
    EXPECT_EQ(wave.direction, -1);
    EXPECT_EQ(wave.partyType, 3);
    EXPECT_EQ(wave.currentColumn, 0);
    EXPECT_EQ(wave.currentIndex, 2 + 5);
    EXPECT_FLOAT_EQ(wave.delay, 1.2f);
    EXPECT_FALSE(wave.isFinish);
    EXPECT_EQ(wave.isSkipFish, c.skip);
  }
  // Rows 0 to 3 are never drawn.
  engine.random().Script({0, 0, 0});
  GameUpdate::Instance().InitParty();
  EXPECT_EQ(GameUpdate::Instance().m_PartyParam.currentPartyIndex, 4);
  EXPECT_EQ(GameUpdate::Instance().m_PartyParam.direction, 1);
}

}  // namespace
