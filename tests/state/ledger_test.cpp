#include "state/constant.h"
#include "tests/support/test_world.h"

#include "engine/log.h"
#include "engine/ports.h"
#include "state/ledger_port.h"
#include "state/ledger_screens_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// What the ledger asked of the play and interface layers.
struct Calls {
  std::int32_t balance = 0;  // the user's stored balance, which stores a negative value as 0
  std::int32_t seat = 0;
  std::int32_t gun = 0;
  bool gui = true;
  std::vector<std::int32_t> balanceWrites;
  std::vector<std::pair<std::int32_t, std::int32_t>> levelUps;  // (bonus, level)
  int fireworks = 0;
  std::vector<std::int32_t> badges;
  std::vector<std::int32_t> progress;
  std::vector<std::pair<bool, std::int32_t>> submissions;
  std::vector<std::pair<std::int32_t, std::int32_t>> labels;  // (seat, score)
};

// The user's counters that the ledger moves.
struct Counters {
  std::int32_t got, gotFish, spent, bullet, bulletCount, bulletPower, levelScore;
  static Counters Now() {
    return {Constant::m_ScoreGot,    Constant::m_ScoreGotFish, Constant::m_ScoreSpent,
            Constant::m_Bullet,      Constant::m_BulletCount,  Constant::m_BulletPower,
            Constant::m_ScoreLevelCurrent};
  }
  bool operator==(const Counters&) const = default;
};

// The ledger's own contract, seen from below: both of its ports record what the ledger asks.
class RecordingLedger : public LedgerPort, public LedgerScreensPort {
 public:
  explicit RecordingLedger(Calls& calls) : calls_(calls) {}
  std::int32_t getPlayerScore() override { return calls_.balance; }
  void setPlayerScore(std::int32_t score) override {
    calls_.balanceWrites.push_back(score);
    calls_.balance = score < 0 ? 0 : score;
  }
  std::int32_t posShooter() override { return calls_.seat; }
  std::int32_t typeGun() override { return calls_.gun; }
  void fireWorksAppear() override { ++calls_.fireworks; }
  void setLevel(std::int32_t level) override { calls_.badges.push_back(level); }
  void setProgressBar(std::int32_t percent) override { calls_.progress.push_back(percent); }
  bool hasGui() override { return calls_.gui; }
  void onTrackingLevelUp(std::int32_t bonus, std::int32_t level) override { calls_.levelUps.emplace_back(bonus, level); }
  void submitCurrentScore(bool force, std::int32_t v) override { calls_.submissions.emplace_back(force, v); }
  void scoreUpdateOnGui(std::int32_t seat, std::int32_t score) override { calls_.labels.emplace_back(seat, score); }

 private:
  Calls& calls_;
};

class Ledger : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    auto ports = std::make_shared<RecordingLedger>(calls);
    engine::Ports::Install<LedgerPort>(ports);
    engine::Ports::Install<LedgerScreensPort>(ports);
  }

  // The user holds `balance` in seat `seat`, as the cannon leaves it when it takes the seat.
  void SeatUser(std::int32_t seat, std::int32_t balance) {
    calls.seat = seat;
    calls.balance = balance;
    if (seat == 0) Constant::m_ScoreDownLeft = balance;
    if (seat == 1) Constant::m_ScoreDownRight = balance;
    if (seat == 2) Constant::m_ScoreTopLeft = balance;
    if (seat == 3) Constant::m_ScoreTopRight = balance;
  }

  // The progress bar's percent for a level score, through a zero change on the user's seat.
  std::int32_t ProgressAt(std::int32_t levelScore) {
    Constant::m_ScoreLevelCurrent = levelScore;
    calls.progress.clear();
    Constant::ChangeScoreByShooter(calls.seat, 0, Constant::Unknow);
    return calls.progress.empty() ? -999 : calls.progress.back();
  }

  Calls calls;
};

using Labels = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Submissions = std::vector<std::pair<bool, std::int32_t>>;

TEST_F(Ledger, AComputerSeatStopsAtZeroAndMovesNoUserCounter) {
  SeatUser(0, 5000);
  Constant::m_ScoreTopLeft = 300;
  const Counters before = Counters::Now();

  Constant::ChangeScoreByShooter(Constant::TopLeft, -1000000, Constant::Unknow);

  EXPECT_EQ(Constant::m_ScoreTopLeft, 0);
  EXPECT_EQ(Constant::m_ScoreDownLeft, 5000);
  EXPECT_TRUE(Counters::Now() == before);
  EXPECT_TRUE(calls.balanceWrites.empty());
  EXPECT_TRUE(calls.submissions.empty());
  EXPECT_TRUE(calls.progress.empty());
  EXPECT_EQ(calls.labels, (Labels{{2, 0}}));
}

TEST_F(Ledger, AShotDearerThanTheBalanceEmptiesSeatAndBalanceAndCountsInFull) {
  SeatUser(1, 50);
  calls.gun = 9;

  Constant::ChangeScoreByShooter(1, -100, Constant::ShootBullet);

  EXPECT_EQ(Constant::m_ScoreDownRight, 0);
  EXPECT_EQ(calls.balance, 0);
  EXPECT_EQ(Constant::m_ScoreSpent, 100);
  EXPECT_EQ(Constant::m_Bullet, 1);
  EXPECT_EQ(Constant::m_BulletCount, 1);
  EXPECT_EQ(Constant::m_BulletPower, 10);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, 100);
  EXPECT_EQ(Constant::m_ScoreGot, 0);
  EXPECT_EQ(calls.submissions, (Submissions{{false, 0}}));
  EXPECT_EQ(calls.labels, (Labels{{1, 0}}));
  EXPECT_EQ(calls.progress, (std::vector<std::int32_t>{0}));
}

// The stored balance moves from itself, not from the seat, which may lag behind it.
TEST_F(Ledger, TheStoredBalanceMovesFromItselfNotFromTheSeat) {
  SeatUser(0, 1000);
  Constant::m_ScoreDownLeft = 400;
  Constant::ChangeScoreByShooter(0, 250, Constant::FishDied);
  EXPECT_EQ(calls.balance, 1250);
  EXPECT_EQ(Constant::m_ScoreDownLeft, 650);
}

struct GainCase {
  Constant::TypeGotScore kind;
  bool countsAsFish;
};

TEST_F(Ledger, GainsCountForEveryKindButOnlyFishDiedCountsAsFish) {
  const GainCase cases[] = {{Constant::FishDied, true}, {Constant::ThanTai, false}, {Constant::UpLevel, false},
                            {Constant::Spin, false},    {Constant::Unknow, false},  {Constant::LiXi, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    FreshWorld();
    calls = Calls{};
    SeatUser(3, 100);

    Constant::ChangeScoreByShooter(3, 250, c.kind);

    EXPECT_EQ(Constant::m_ScoreTopRight, 350);
    EXPECT_EQ(calls.balance, 350);
    EXPECT_EQ(Constant::m_ScoreGot, 250);
    EXPECT_EQ(Constant::m_ScoreGotFish, c.countsAsFish ? 250 : 0);
    EXPECT_EQ(Constant::m_ScoreSpent, 0);
    EXPECT_EQ(Constant::m_Bullet, 0);
    EXPECT_EQ(Constant::m_ScoreLevelCurrent, 0);
    EXPECT_EQ(calls.submissions, (Submissions{{false, 0}}));
  }
}

TEST_F(Ledger, ANegativeChangeOfAnyKindCountsAsAShot) {
  for (Constant::TypeGotScore kind : {Constant::Unknow, Constant::FishDied, Constant::Spin}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    FreshWorld();
    calls = Calls{};
    SeatUser(0, 1000);

    Constant::ChangeScoreByShooter(0, -30, kind);

    EXPECT_EQ(Constant::m_ScoreSpent, 30);
    EXPECT_EQ(Constant::m_Bullet, 1);
    EXPECT_EQ(Constant::m_BulletPower, 1);
    EXPECT_EQ(Constant::m_ScoreLevelCurrent, 30);
    EXPECT_EQ(Constant::m_ScoreGot, 0);
  }
}

TEST_F(Ledger, AZeroChangeMovesNoCounterButRefreshesBarSubmissionAndLabel) {
  SeatUser(2, 700);
  Constant::m_ScoreLevelCurrent = 650000;
  const Counters before = Counters::Now();

  Constant::ChangeScoreByShooter(2, 0, Constant::FishDied);

  EXPECT_TRUE(Counters::Now() == before);
  EXPECT_EQ(calls.balanceWrites, (std::vector<std::int32_t>{700}));
  EXPECT_EQ(calls.progress, (std::vector<std::int32_t>{7}));
  EXPECT_EQ(calls.submissions, (Submissions{{false, 0}}));
  EXPECT_EQ(calls.labels, (Labels{{2, 700}}));
}

TEST_F(Ledger, SetScoreUserMovesNoCounterAndAsksForNoSubmission) {
  SeatUser(1, 900);
  const Counters before = Counters::Now();

  Constant::SetScoreUser(1234);

  EXPECT_EQ(Constant::m_ScoreDownRight, 1234);
  EXPECT_EQ(calls.balance, 1234);
  EXPECT_TRUE(Counters::Now() == before);
  EXPECT_TRUE(calls.submissions.empty());
  EXPECT_TRUE(calls.progress.empty());
  EXPECT_EQ(calls.labels, (Labels{{1, 1234}}));
}

TEST_F(Ledger, SetScoreUserShowsTheClampedScoreAndClampsEverySeat) {
  SeatUser(0, 900);
  Constant::m_ScoreTopRight = -40;  // written directly by someone outside the ledger

  Constant::SetScoreUser(-500);

  EXPECT_EQ(Constant::m_ScoreDownLeft, 0);
  EXPECT_EQ(Constant::m_ScoreTopRight, 0);
  EXPECT_EQ(calls.balanceWrites, (std::vector<std::int32_t>{-500}));
  EXPECT_EQ(calls.balance, 0);
  EXPECT_EQ(calls.labels, (Labels{{0, 0}}));
}

TEST_F(Ledger, SeatsOutsideTheTableChangeNoScoreAndGetNoLabel) {
  for (std::int32_t seat : {-1, 4, kMax}) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    FreshWorld();
    calls = Calls{};
    SeatUser(0, 500);

    Constant::ChangeScoreByShooter(seat, 100, Constant::FishDied);
    EXPECT_EQ(Constant::GetScoreByShooter(seat), 0);
    EXPECT_EQ(Constant::m_ScoreDownLeft, 500);
    EXPECT_EQ(Constant::m_ScoreGot, 0);
    EXPECT_TRUE(calls.labels.empty());

    // A user seat outside the table: the balance is stored, but no seat or label changes.
    calls.seat = seat;
    Constant::SetScoreUser(77);
    EXPECT_EQ(calls.balance, 77);
    EXPECT_EQ(Constant::m_ScoreDownLeft, 500);
    EXPECT_TRUE(calls.labels.empty());
  }
}

struct LevelUpCase {
  const char* userType;
  std::int32_t bonus;
  std::int32_t bonusDelta;
  bool announced;
};

TEST_F(Ledger, OnlyAUserAccountWithAPositiveBonusIsAnnouncedOnLevelUp) {
  const LevelUpCase cases[] = {
      {"user", 1000, 100, true},   {"user", 0, 0, false},     {"user", -5, 0, false},
      {"demo", 1000, 100, false},  {"friend", 1000, 100, false}, {"master", 1000, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.userType) + " bonus " + std::to_string(c.bonus));
    FreshWorld();
    calls = Calls{};
    SeatUser(0, 10000);
    Constant::m_UserType = c.userType;
    Constant::m_LevelUpBonus = c.bonus;
    Constant::m_LevelUpDelta = c.bonusDelta;
    Constant::m_ScoreLevelCurrent = 599950;

    Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);

    EXPECT_EQ(Constant::m_ScoreLevelCurrent, 600050);
    EXPECT_EQ(Constant::GetCurrentLevel(), 2);
    EXPECT_EQ(calls.progress, (std::vector<std::int32_t>{0}));  // the bar restarts either way
    if (c.announced) {
      EXPECT_EQ(calls.levelUps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1000, 2}}));
      EXPECT_EQ(calls.fireworks, 1);
      EXPECT_EQ(calls.badges, (std::vector<std::int32_t>{2}));
    } else {
      EXPECT_TRUE(calls.levelUps.empty());
      EXPECT_EQ(calls.fireworks, 0);
      EXPECT_TRUE(calls.badges.empty());
    }
  }
}

TEST_F(Ledger, ASpendAcrossTwoLevelsIsAnnouncedOnceWithTheBonusOfTheLevelLeft) {
  SeatUser(0, 10000);
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 1000;
  Constant::m_LevelUpDelta = 100;
  Constant::m_ScoreLevelCurrent = 599950;

  Constant::ChangeScoreByShooter(0, -700100, Constant::ShootBullet);

  EXPECT_EQ(Constant::GetCurrentLevel(), 3);
  EXPECT_EQ(calls.levelUps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1000, 3}}));
  EXPECT_EQ(calls.fireworks, 1);
  EXPECT_EQ(calls.badges, (std::vector<std::int32_t>{3}));
}

TEST_F(Ledger, WithoutALiveInterfaceThereIsNoSubmissionNorLevelRequest) {
  SeatUser(0, 10000);
  calls.gui = false;
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 1000;
  Constant::m_ScoreLevelCurrent = 599950;

  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);

  EXPECT_TRUE(calls.submissions.empty());
  EXPECT_TRUE(calls.levelUps.empty());
  EXPECT_EQ(calls.fireworks, 1);  // the play layer's own effects need no interface
  EXPECT_EQ(calls.badges, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(calls.balance, 9900);
}

TEST_F(Ledger, WithNoPortsInstalledTheLedgerKeepsSeatZeroAsTheUsersAndSaysSoOnce) {
  engine::Ports::Reset();
  engine::LogCapture log;
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 1000;
  Constant::m_ScoreLevelCurrent = 599950;

  Constant::SetScoreUser(500);
  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  Constant::ChangeScoreByShooter(0, 30, Constant::FishDied);

  EXPECT_EQ(Constant::m_ScoreDownLeft, 430);
  EXPECT_EQ(Constant::m_ScoreSpent, 100);
  EXPECT_EQ(Constant::m_ScoreGotFish, 30);
  EXPECT_EQ(Constant::m_BulletPower, 1);
  EXPECT_EQ(Constant::GetCurrentLevel(), 2);
  for (const char* port : {"port LedgerPort ", "port LedgerScreensPort "}) {
    const std::string& text = log.text();
    const std::size_t first = text.find(port);
    ASSERT_NE(first, std::string::npos) << port << text;
    EXPECT_EQ(text.find(port, first + 1), std::string::npos) << "reported once: " << text;
  }
}

struct LadderCase {
  std::int32_t levelScore;
  std::int32_t level;
  std::int32_t inLevel;
  std::int32_t percent;
};

TEST_F(Ledger, TheLadderAtItsEdges) {
  const LadderCase cases[] = {
      {kMin, 1, kMin, -357913},  // only a login can bring such a level score
      {-5, 1, -5, 0},
      {0, 1, 0, 0},
      {599999, 1, 599999, 99},
      {600000, 2, 0, 0},
      {650000, 2, 50000, 7},
      {1299999, 2, 699999, 99},
      {1300000, 3, 0, 0},
      {2130599999, 201, 20599999, 99},
      {2130600000, 202, 0, 0},
      {kMax, 202, kMax - 2130600000, 81},
  };
  SeatUser(0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE("level score " + std::to_string(c.levelScore));
    EXPECT_EQ(Constant::GetLevel(c.levelScore), c.level);
    EXPECT_EQ(ProgressAt(c.levelScore), c.percent);
    EXPECT_EQ(Constant::GetCurrentLevel(), c.level);
    EXPECT_EQ(Constant::GetCurrentLevelScore(), c.inLevel);
  }
}

TEST_F(Ledger, LevelNeedsAndCumulativeNeedsStayInsideTheInt32Range) {
  const std::pair<std::int32_t, std::int32_t> needs[] = {
      {1, 600000}, {2, 700000}, {201, 20600000}, {0, 500000}, {-5, 0}, {kMax, kMax}, {kMin, kMin}};
  for (auto [level, need] : needs) EXPECT_EQ(Constant::GetScoreOfLevel(level), need) << "level " << level;

  const std::pair<std::int32_t, std::int32_t> cumulative[] = {
      {kMin, 0},          {-1, 0},           {0, 0},          {1, 600000}, {2, 1300000},
      {200, 2110000000},  {201, 2130600000}, {202, kMax},     {kMax, kMax}};
  for (auto [level, sum] : cumulative) EXPECT_EQ(Constant::GetScoreAllLevel(level), sum) << "level " << level;
}

struct BonusCase {
  std::int32_t base, delta, level, bonus;
};

TEST_F(Ledger, TheBonusGrowsPerLevelAndIsClampedBothWays) {
  const BonusCase cases[] = {
      {1000, 100, 1, 1000},        {1000, 100, 5, 1400},   {1000, 100, 0, 900},
      {kMax, kMax, 202, kMax},     {kMax, 1, 2, kMax},     {kMin, kMax, kMin, kMin},
      {0, kMin, kMax, kMin},       {kMin, 1, 0, kMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " + (" + std::to_string(c.level) + " - 1) x " + std::to_string(c.delta));
    Constant::m_LevelUpBonus = c.base;
    Constant::m_LevelUpDelta = c.delta;
    EXPECT_EQ(Constant::GetScoreBonus(c.level), c.bonus);
  }
}

TEST_F(Ledger, TheLevelScoreSaturatesAtTheTopOfTheRange) {
  SeatUser(0, 1000000);
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 5000;
  Constant::m_ScoreLevelCurrent = 2130599990;

  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  EXPECT_EQ(Constant::GetCurrentLevel(), 202);
  EXPECT_EQ(calls.levelUps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5000, 202}}));

  Constant::m_ScoreLevelCurrent = kMax - 10;
  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, kMax);
  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, kMax);
  EXPECT_EQ(Constant::GetCurrentLevel(), 202);
  EXPECT_EQ(calls.progress.back(), 81);
  EXPECT_EQ(calls.levelUps.size(), 1u);
}

TEST_F(Ledger, TheLargestChangesSaturateInsteadOfWrapping) {
  SeatUser(0, kMax - 5);
  Constant::m_ScoreGot = kMax - 5;
  Constant::m_ScoreGotFish = kMax - 5;
  Constant::ChangeScoreByShooter(0, 100, Constant::FishDied);
  EXPECT_EQ(Constant::m_ScoreDownLeft, kMax);
  EXPECT_EQ(calls.balance, kMax);
  EXPECT_EQ(Constant::m_ScoreGot, kMax);
  EXPECT_EQ(Constant::m_ScoreGotFish, kMax);

  Constant::ChangeScoreByShooter(0, kMin, Constant::ShootBullet);  // a spend of 2^31
  EXPECT_EQ(Constant::m_ScoreDownLeft, 0);
  EXPECT_EQ(calls.balance, 0);
  EXPECT_EQ(Constant::m_ScoreSpent, kMax);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, kMax);

  calls.gun = kMax;
  Constant::ChangeScoreByShooter(0, -1, Constant::ShootBullet);
  EXPECT_EQ(Constant::m_BulletPower, kMax);

  Constant::m_ScoreTopRight = kMax - 1;
  Constant::ChangeScoreByShooter(3, kMax, Constant::Unknow);
  EXPECT_EQ(Constant::m_ScoreTopRight, kMax);
}

TEST_F(Ledger, TheSmallestGainAndTheSmallestSpendAreCounted) {
  struct Case {
    std::int32_t delta, got, gotFish, spent, bullet;
  };
  const Case cases[] = {{1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {-1, 0, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delta " + std::to_string(c.delta));
    FreshWorld();
    calls = Calls{};
    SeatUser(1, 100);
    Constant::ChangeScoreByShooter(1, c.delta, Constant::FishDied);
    EXPECT_EQ(calls.balance, 100 + c.delta);
    EXPECT_EQ(Constant::m_ScoreGot, c.got);
    EXPECT_EQ(Constant::m_ScoreGotFish, c.gotFish);
    EXPECT_EQ(Constant::m_ScoreSpent, c.spent);
    EXPECT_EQ(Constant::m_Bullet, c.bullet);
  }
}

TEST_F(Ledger, TheTallyCountsWhatLandedInTheBalance) {
  SeatUser(0, kMax - 5);
  Constant::ChangeScoreByShooter(0, 100, Constant::FishDied);   // cut by the top of the range: 5
  Constant::ChangeScoreByShooter(0, -30, Constant::ShootBullet);
  Constant::ChangeScoreByShooter(0, 10, Constant::FishDied);
  calls.balance = 20;
  Constant::m_ScoreDownLeft = 20;
  Constant::ChangeScoreByShooter(0, -50, Constant::ShootBullet);  // cut by zero: 20
  Constant::m_ScoreTopLeft = 5;
  Constant::ChangeScoreByShooter(2, -9, Constant::ShootBullet);   // a computer seat stops at zero
  Constant::ChangeScoreByShooter(2, 7, Constant::FishDied);
  const Constant::LedgerTally& t = Constant::tally;
  EXPECT_EQ(t.won, 5 + 10);
  EXPECT_EQ(t.spent, 30 + 20);
  EXPECT_EQ(t.shots, 2);
  EXPECT_EQ(t.kills, 2);
  EXPECT_EQ(t.otherShots, 1);
  EXPECT_EQ(t.otherKills, 1);
}

}  // namespace
