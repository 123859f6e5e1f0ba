#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "content/effect_templates.h"
#include "content/mini_games.h"
#include "engine/random.h"
#include "engine/text_mesh.h"
#include "minigames/lucky_money_controller.h"
#include "play/seat_corner.h"
#include "tests/play/fish_world_fixture.h"

namespace {

TEST(LuckyMoneyValue, TheTierBoundariesAndTheValuesOfEachTier) {
  struct Case {
    int r;
    int index;
    std::int32_t value;
  };
  // r from 1 to 100: up to 85 the low tier, 86 to 95 the middle one, 96 to 100 the high one.
  const Case cases[] = {{1, 0, 500},   {85, 2, 1500},  {86, 0, 2000},  {95, 5, 4500},
                        {96, 0, 5000}, {100, 10, 10000}, {100, 99, 10000}};
  engine::Random random(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    random.Script({c.r, c.index});
    EXPECT_EQ(LuckyMoneyController::RandomWithRate(random), c.value);
  }
}

TEST(LuckyMoneyValue, EveryValueDrawnIsListedAndAboutEightyFivePercentAreLow) {
  std::set<std::int32_t> listed;
  for (auto v : LuckyMoneyController::_lowValues) listed.insert(v);
  for (auto v : LuckyMoneyController::_midValues) listed.insert(v);
  for (auto v : LuckyMoneyController::_highValues) listed.insert(v);
  ASSERT_EQ(listed.size(), 20u);
  engine::Random random(2024);
  std::set<std::int32_t> seen;
  int low = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t v = LuckyMoneyController::RandomWithRate(random);
    ASSERT_TRUE(listed.count(v)) << v;
    seen.insert(v);
    if (v <= 1500) ++low;
  }
  EXPECT_EQ(seen, listed) << "every listed value comes, the top one included";
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 0.85, 0.01);
}

// The fish world with the envelope's template, the score pop-up and the envelope's port.
class LuckyMoney : public FishWorld {
 protected:
  void SetUp() override {
    FishWorld::SetUp();  // the game's content: the envelope's templates and port, the user's stored balance
    PlayerController::m_posShooter = 0;
    Constant::tally = {};
  }
  // Kills a fish of type 3 at the middle of the sea for `seat` with every integer draw of the kill
  // scripted to `draw` (the drop chance takes the envelope at 4 or less).
  void Kill(std::int32_t seat, int draw) {
    FishController& fish = MakeFish(3);
    engine.Step();
    fish.body.score = 10;
    engine.random().Script(std::vector<int>(64, draw));
    fish.SetFishDie(0, 1, seat);
    while (engine.random().ScriptedLeft() > 0) engine.random().Range(0, 1);
  }
  std::vector<LuckyMoneyController*> Envelopes() {
    std::vector<LuckyMoneyController*> found;
    for (engine::GameObject* object : engine.activeScene().roots()) {
      if (auto* envelope = object->GetComponent<LuckyMoneyController>(); envelope && !object->destroyMarked()) {
        found.push_back(envelope);
      }
    }
    return found;
  }
};

TEST_F(LuckyMoney, AFishDropsAnEnvelopeOnADrawOfFourOrLess) {
  Kill(2, 5);
  EXPECT_TRUE(Envelopes().empty());
  Kill(2, 4);
  ASSERT_EQ(Envelopes().size(), 1u);
  LuckyMoneyController& envelope = *Envelopes().front();
  // r = 4 takes the low tier; the index draw of 4 stops at its last value.
  EXPECT_EQ(envelope._luckyValue, 1500);
  EXPECT_EQ(envelope.value->GetComponent<engine::TextMesh>()->text, "1500");
  EXPECT_EQ(envelope.value->GetComponent<engine::TextMesh>()->sortingOrder, 20);
  EXPECT_EQ(envelope._shooter, 2);
  EXPECT_TRUE(engine::ApproximatelyEqual(envelope._endPos, *SeatCorner::WorldPoint(2)));
}

TEST_F(LuckyMoney, TheEnvelopeFliesToTheKillersSeatAndCreditsOnlyThatSeat) {
  struct Case {
    std::int32_t seat;
    bool user;
  };
  for (const Case c : {Case{2, false}, Case{0, true}}) {
    SCOPED_TRACE(c.seat);
    FreshWorld();
    Constant::SetScoreUser(1000);
    Constant::tally = {};
    Kill(c.seat, 4);
    ASSERT_EQ(Envelopes().size(), 1u);
    const engine::Vector3 from = Envelopes().front()->gameObject().position();
    const engine::Vector3 to = Envelopes().front()->_endPos;
    const std::int32_t seatBefore = Constant::GetScoreByShooter(c.seat);
    const int flight = static_cast<int>((to - from).Length() / 0.1f);
    engine.StepFrames(flight - 2);
    ASSERT_EQ(Envelopes().size(), 1u) << "still on its way";
    EXPECT_EQ(Constant::GetScoreByShooter(c.seat), seatBefore);
    engine.StepFrames(6);
    EXPECT_TRUE(Envelopes().empty());
    EXPECT_EQ(Constant::GetScoreByShooter(c.seat), seatBefore + 1500);
    for (std::int32_t other = 0; other < 4; ++other) {
      if (other != c.seat) {
        EXPECT_EQ(Constant::GetScoreByShooter(other), other == 0 ? 1000 : 0) << other;
      }
    }
    EXPECT_EQ(PlayerController::getPlayerScore(), c.user ? seatBefore + 1500 : 1000);
    EXPECT_EQ(Constant::tally.otherByKind.count("lucky_money"), c.user ? 1u : 0u);
    if (c.user) {
      EXPECT_EQ(Constant::tally.otherByKind["lucky_money"], 1500);
    }
  }
}

}  // namespace
