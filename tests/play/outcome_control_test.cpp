#include "play/outcome_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/log.h"
#include "state/constant.h"
#include "tests/support/test_world.h"

namespace {

// Scripted integer draws: each takes the next value, clamped into the draw's range as the engine
// does; an empty script gives the low end. The ranges asked for are kept for the checks.
struct ScriptedDraws {
  std::deque<int> values;
  std::vector<std::pair<int, int>> asked;
  OutcomeControl::IntDraw Draw() {
    return [this](int lo, int hi) {
      asked.emplace_back(lo, hi);
      int v = lo;
      if (!values.empty()) {
        v = values.front();
        values.pop_front();
      }
      if (hi > lo) v = std::clamp(v, lo, hi - 1);
      else v = lo;
      return v;
    };
  }
};

class OutcomeControlTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    Constant::RatioAuto = 0;
    Constant::TimeSubmitSave = 30;
    Constant::m_ScoreForce = 0;
    Constant::m_TaskScoreStart = 0;
    Constant::m_TaskScore = 0;
    Constant::m_RunningScore = 0;
    Constant::m_TaskTimes = 100;
    Constant::m_RunningTimes = 0;
    Constant::m_FishMax = 100;
  }
};

TEST_F(OutcomeControlTest, TheForceBandShrinksFromTwiceTheForceToTheForceOverTheSubmissionInterval) {
  struct Case {
    int force;
    int interval;
    std::int64_t elapsedMs;
    std::int64_t R, lo, hi;
  };
  const Case cases[] = {
      {5000, 30, 0, 100, 0, 10000},         // right after a submission
      {5000, 30, 15000, 50, 2500, 7500},    // half way
      {5000, 30, 30000, 0, 5000, 5000},     // the interval has passed
      {5000, 30, 90000, 0, 5000, 5000},     // long after
      {5000, 30, -5000, 100, 0, 10000},     // a stamp from the future is clamped
      {-5000, 30, 0, 100, -10000, 0},       // a negative force: the band keeps its width
      {5000, 0, 0, 0, 5000, 5000},          // no interval: as if it had passed, no division
      {5000, -7, 1000, 0, 5000, 5000},
      {99, 30, 0, 100, 99, 99},             // |force / 100| truncates to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.force) + " " + std::to_string(c.interval) + " " + std::to_string(c.elapsedMs));
    Constant::m_ScoreForce = c.force;
    Constant::TimeSubmitSave = c.interval;
    int hp = 1, died = 0, alive = 0;
    const auto q = OutcomeControl::Compute({3, 10, hp, died, alive}, 2, 1, 100000 + c.elapsedMs, 100000);
    EXPECT_EQ(q.R, c.R);
    EXPECT_EQ(q.bandLo, c.lo);
    EXPECT_EQ(q.bandHi, c.hi);
  }
}

TEST_F(OutcomeControlTest, QuantitiesOfAHit) {
  Constant::m_ScoreGot = 700;
  Constant::m_ScoreSpent = 1000;
  Constant::m_TaskScoreStart = 500;
  Constant::m_RunningScore = 40;
  Constant::m_TaskScore = -300;  // a negative task score: the range is [start + score, start]
  int hp = 1, died = 0, alive = 0;
  const auto q = OutcomeControl::Compute({3, 7, hp, died, alive}, 13, 2, 5000, 1000);
  EXPECT_EQ(q.P, 7 * 2 * 500);
  EXPECT_EQ(q.N, -300);
  EXPECT_EQ(q.B, -300 + 500 + 40);
  EXPECT_EQ(q.lo, 200);
  EXPECT_EQ(q.hi, 500);
  EXPECT_EQ(q.E, 4000);
  // A gun type outside the table pays nothing rather than reading past it.
  EXPECT_EQ(OutcomeControl::Compute({3, 7, hp, died, alive}, 14, 1, 0, 0).P, 0);
  EXPECT_EQ(OutcomeControl::Compute({3, 7, hp, died, alive}, -1, 1, 0, 0).P, 0);
  // Extreme values stay in 64 bits.
  Constant::m_ScoreGot = INT32_MAX;
  Constant::m_ScoreSpent = INT32_MIN;
  const auto big = OutcomeControl::Compute({3, INT32_MAX, hp, died, alive}, 13, INT32_MAX, INT64_MAX, INT64_MIN);
  EXPECT_EQ(big.N, std::int64_t{INT32_MAX} - INT32_MIN);
  EXPECT_GT(big.P, 0);
  EXPECT_EQ(big.R, 0);
}

// The force rules of one hit, after the hit point has been taken (hpAfterHit).
TEST_F(OutcomeControlTest, ForceRulesByModeAndPosition) {
  struct Case {
    const char* name;
    int mode;
    int net;            // m_ScoreGot - m_ScoreSpent
    int taskStart, taskScore, force;
    int taskTimes;      // m_RunningTimes is 0
    int hpAfterHit;
    int forceDied, forceAlive;  // the target's counts before
    std::vector<int> draws;
    int hp;             // expected after the rules
    int forceDiedAfter, forceAliveAfter;
    int drawsTaken;
  };
  // Fish type 5 (hard table minimum 7), score 10, gun 0 (x10): P = 100. The clock sits right after
  // a submission (R = 100), so the band is [force - |force|, force + |force|].
  const Case cases[] = {
      // Below the task range (B < lo, B + P < hi): a few hit points back, even on a killing hit.
      {"below, alive", 0, -500, 1000, 5000, 0, 100, 3, 0, 0, {4}, 4, 1, 0, 1},
      {"below, killing hit", 0, -500, 1000, 5000, 0, 100, 0, 0, 0, {2}, 2, 1, 0, 1},
      {"below, few tasks left", 0, -500, 1000, 5000, 0, 3, 0, 0, 0, {4, 9}, 2, 1, 0, 2},  // [1, 5 / 2 + 1)
      {"below, no tasks left", 0, -500, 1000, 5000, 0, -50, 0, 0, 0, {4, 9}, 1, 1, 0, 2},  // [1, 5 / 55 + 1)
      {"below, once only", 0, -500, 1000, 5000, 0, 100, 0, 1, 0, {4}, 0, 1, 0, 0},
      // Under the force band (N + P < bandLo) while inside the task range [-5000, 0].
      {"under the band", 0, -1000, 0, -5000, 5000, 100, 2, 0, 0, {3}, 3, 1, 0, 1},
      // Above the task range (B + P > hi): a killing hit refills the fish once.
      {"above, killing hit", 0, 5000, 0, 1000, 0, 100, 0, 0, 0, {}, 7, 0, 1, 0},
      {"above, alive", 0, 5000, 0, 1000, 0, 100, 2, 0, 0, {}, 2, 0, 0, 0},
      {"above, once only", 0, 5000, 0, 1000, 0, 100, 0, 0, 1, {}, 0, 0, 1, 0},
      // Over the band (N + P > bandHi) while inside the range.
      {"over the band", 0, 3000, 0, 100000, 1000, 100, 0, 0, 0, {}, 7, 0, 1, 0},
      // Inside the range and the band: the hit resolves as it is.
      {"inside", 0, 0, 0, 1000, 1000, 100, 0, 0, 0, {}, 0, 0, 0, 0},
      // Mode 1: force-alive on the task range alone; never force-died.
      {"mode 1 above", 1, 5000, 0, 1000, 0, 100, 0, 0, 0, {}, 7, 0, 1, 0},
      {"mode 1 below", 1, -500, 1000, 5000, 0, 100, 0, 0, 0, {4}, 0, 0, 0, 0},
      {"mode 1 over the band only", 1, 3000, 0, 100000, 1000, 100, 0, 0, 0, {}, 0, 0, 0, 0},
      // Any other mode: neither rule.
      {"mode 2", 2, 5000, 0, 1000, 0, 100, 0, 0, 0, {}, 0, 0, 0, 0},
      {"mode 2 below", 2, -500, 1000, 5000, 0, 100, 0, 0, 0, {4}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    Constant::m_AIControlMode = c.mode;
    if (c.net >= 0) Constant::m_ScoreGot = c.net;
    else Constant::m_ScoreSpent = -c.net;
    Constant::m_TaskScoreStart = c.taskStart;
    Constant::m_TaskScore = c.taskScore;
    Constant::m_ScoreForce = c.force;
    Constant::m_TaskTimes = c.taskTimes;
    int hp = c.hpAfterHit, died = c.forceDied, alive = c.forceAlive;
    OutcomeControl::Target target{5, 10, hp, died, alive};
    ScriptedDraws draws{{c.draws.begin(), c.draws.end()}, {}};
    OutcomeControl::ForceRules(target, OutcomeControl::Compute(target, 0, 1, 0, 0), draws.Draw());
    EXPECT_EQ(hp, c.hp);
    EXPECT_EQ(died, c.forceDiedAfter);
    EXPECT_EQ(alive, c.forceAliveAfter);
    EXPECT_EQ(Constant::m_ForceDied, c.forceDiedAfter - c.forceDied);
    EXPECT_EQ(Constant::m_ForceAlive, c.forceAliveAfter - c.forceAlive);
    EXPECT_EQ(static_cast<int>(draws.asked.size()), c.drawsTaken);
  }
}

TEST_F(OutcomeControlTest, ForceDiedDrawsOneToTheTypeAndTypeZeroGetsOne) {
  Constant::m_TaskScoreStart = 1000;
  Constant::m_TaskScore = 5000;
  Constant::m_ScoreSpent = 500;  // below the task range
  for (int type : {0, 1, 9, 21}) {
    SCOPED_TRACE(type);
    int hp = 0, died = 0, alive = 0;
    ScriptedDraws draws{{100}, {}};
    OutcomeControl::ForceRules({type, 10, hp, died, alive}, OutcomeControl::Compute({type, 10, hp, died, alive}, 0, 1, 0, 0),
                               draws.Draw());
    ASSERT_EQ(draws.asked.size(), 1u);
    EXPECT_EQ(draws.asked[0], (std::pair<int, int>{1, type + 1}));
    EXPECT_EQ(hp, std::max(type, 1));  // the scripted 100 is clamped to the top of the range
  }
}

TEST_F(OutcomeControlTest, ForceRulesAreLoggedOnlyWithTheLogSwitch) {
  Constant::m_TaskScoreStart = 1000;
  Constant::m_TaskScore = 5000;
  Constant::m_ScoreSpent = 500;  // below the task range
  Constant::m_TaskTimes = 100;
  Constant::m_RunningTimes = 7;
  Constant::m_ScoreForce = 3;
  for (bool enabled : {false, true}) {
    Constant::isEnableLog = enabled;
    engine::LogCapture log;
    int hp = 0, died = 0, alive = 0;
    ScriptedDraws draws{{1}, {}};
    OutcomeControl::ForceRules({4, 10, hp, died, alive}, OutcomeControl::Compute({4, 10, hp, died, alive}, 0, 1, 0, 0),
                               draws.Draw());
    EXPECT_EQ(log.contains("M0====forceDied: [TaskScore:RunTime]=>[RunningTimes:ScoreForce]=[5000:100][7:3]"), enabled);
  }
}

TEST_F(OutcomeControlTest, MicroControlSteersTheRatioTowardTheTargetGain) {
  struct Case {
    const char* name;
    int net;            // m_ScoreGot - m_ScoreSpent
    int minCheck, maxCheck;
    int ratio;
    int ratioAfter;
    int minAfter, maxAfter;
    int setFishHPCalls;
  };
  // Force 10000 over 100 s, 50 s since the submission: target gain 5000, step width 1000.
  const Case cases[] = {
      {"exactly on target", 5000, 0, 0, 50, 50, 0, 0, 0},
      {"below, far from the last check", 3000, 0, 0, 50, 55, 3000, 0, 0},
      {"below, near the last check", 3000, 2500, 0, 50, 50, 2500, 0, 0},
      {"below, at the top", 3000, 0, 0, 98, 100, 3000, 0, 0},
      {"above, k = 2", 7000, 0, 0, 50, 40, 0, 7000, 0},
      {"above, k = 1 at least", 6100, 0, 5000, 50, 45, 0, 6100, 0},
      {"above, near the last check", 5500, 0, 5000, 50, 50, 0, 5000, 0},
      {"above, k = 8 hardens the sea", 20000, 0, 0, 50, 10, 0, 20000, 1},
      {"above, k capped at 10", 100000, 0, 0, 50, 0, 0, 100000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    Constant::RatioAuto = 1;
    Constant::RatioDelta = 5;
    Constant::m_ScoreForce = 10000;
    Constant::TimeSubmitSave = 100;
    Constant::m_ScoreGot = c.net;
    Constant::m_MicroLastCheckScoreMin = c.minCheck;
    Constant::m_MicroLastCheckScoreMax = c.maxCheck;
    Constant::Ratio = c.ratio;
    int calls = 0;
    int hp = 1, died = 0, alive = 0;
    OutcomeControl::MicroControl(OutcomeControl::Compute({3, 10, hp, died, alive}, 0, 1, 150000, 100000),
                                 [&calls](int offset) {
                                   EXPECT_EQ(offset, 1);
                                   ++calls;
                                 });
    EXPECT_EQ(Constant::Ratio, c.ratioAfter);
    EXPECT_EQ(Constant::m_MicroLastCheckScoreMin, c.minAfter);
    EXPECT_EQ(Constant::m_MicroLastCheckScoreMax, c.maxAfter);
    EXPECT_EQ(calls, c.setFishHPCalls);
  }
}

TEST_F(OutcomeControlTest, MicroControlIsOffWithoutRatioAutoAndSurvivesAZeroInterval) {
  Constant::m_ScoreForce = 10000;
  Constant::m_ScoreGot = 3000;
  Constant::Ratio = 50;
  int hp = 1, died = 0, alive = 0;
  const auto q = OutcomeControl::Compute({3, 10, hp, died, alive}, 0, 1, 150000, 100000);
  OutcomeControl::MicroControl(q, nullptr);
  EXPECT_EQ(Constant::Ratio, 50);
  Constant::RatioAuto = 1;
  Constant::TimeSubmitSave = 0;  // the target is the whole force: 3000 is below it
  OutcomeControl::MicroControl(OutcomeControl::Compute({3, 10, hp, died, alive}, 0, 1, 150000, 100000), nullptr);
  EXPECT_EQ(Constant::Ratio, 55);
}

TEST_F(OutcomeControlTest, FishAboveTheServersMaximumTypeAreRefilledOnce) {
  Constant::m_FishMax = 10;
  struct Case {
    int type, hp, forceAlive;
    int hpAfter, forceAliveAfter;
  };
  const Case cases[] = {
      {11, 0, 0, 30, 1}, {11, -2, 0, 30, 1}, {11, 0, 1, 0, 1}, {11, 1, 0, 1, 0}, {10, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.hp * 10 + c.forceAlive);
    int hp = c.hp, died = 0, alive = c.forceAlive;
    Constant::m_ForceAlive = 0;
    OutcomeControl::FishMaxRefill({c.type, 10, hp, died, alive});
    EXPECT_EQ(hp, c.hpAfter);
    EXPECT_EQ(alive, c.forceAliveAfter);
    EXPECT_EQ(Constant::m_ForceAlive, c.forceAliveAfter - c.forceAlive);
  }
}

TEST_F(OutcomeControlTest, TheUsersHitRunsTheRulesInOrderOnTheLiveTarget) {
  // Above the range: the killing hit is refilled by force-alive (type 5 -> 7); micro control then
  // hardens every fish (here the target too), and the m_FishMax refill finds it alive.
  Constant::m_ScoreGot = 50000;
  Constant::m_TaskScore = 1000;
  Constant::RatioAuto = 1;
  Constant::m_ScoreForce = 1000;
  Constant::m_FishMax = 0;
  int hp = 0, died = 0, alive = 0;
  OutcomeControl::Target target{5, 10, hp, died, alive};
  ScriptedDraws draws;
  OutcomeControl::ApplyToUserHit(target, 0, 1, 60000, 0, draws.Draw(), [&](int offset) { hp += offset * 6; });
  EXPECT_EQ(hp, 13);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(Constant::m_ForceAlive, 1);
}

TEST_F(OutcomeControlTest, BonusEventQuota) {
  struct Case {
    const char* name;
    bool taskRule;
    std::int64_t calc;
    int got, taskScore, taskTimes;
    int player, all;
    bool granted;
    int playerAfter, allAfter;
  };
  const Case cases[] = {
      {"task rule: room below the range, tasks left", true, 100, 0, 1000, 11, 0, 0, true, 1, 1},
      {"task rule: the event would pass the range", true, 1000, 0, 1000, 50, 0, 0, false, 0, 0},
      {"task rule: ten tasks left is not enough", true, 0, 0, 1000, 10, 0, 0, false, 0, 0},
      {"task rule: the gain counts", true, 0, 1000, 1000, 50, 2, 9, false, 2, 9},
      {"share rule: under the share", false, 0, 0, 0, 0, 1, 3, true, 1, 4},
      {"share rule: at the share", false, 0, 0, 0, 0, 1, 4, false, 1, 4},
      {"share rule: first event", false, 0, 0, 0, 0, 0, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    Constant::m_ScoreGot = c.got;
    Constant::m_TaskScore = c.taskScore;
    Constant::m_TaskTimes = c.taskTimes;
    Constant::m_ThanTaiCountOfPlayer = c.player;
    Constant::m_ThanTaiCountOfALL = c.all;
    EXPECT_EQ(OutcomeControl::GrantBonusEvent(c.taskRule, c.calc), c.granted);
    EXPECT_EQ(Constant::m_ThanTaiCountOfPlayer, c.playerAfter);
    EXPECT_EQ(Constant::m_ThanTaiCountOfALL, c.allAfter);
  }
}

}  // namespace
