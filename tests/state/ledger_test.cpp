/*
 * Checks what a score change at one of the four seats does to the seat, the user's stored balance,
 * the win and spend counters, the level and the screen. A test on the play scene first calls
 * SeatUser, which seats the user, marks the labels and the bar as unwritten and opens the
 * submission interval. It then makes the tested call on Constant and reads the result from the
 * counters and from helpers such as Shown, Bar, Submitted and LevelUps. The counters are static,
 * so a loop whose cases check absolute counter values starts each case with FreshWorld. The
 * LedgerAlone tests need no scene: they cover the level and bonus arithmetic and the ledger
 * without ports.
 */
#include "state/constant.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/level_controllder.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "tests/net/net_fixture.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The user's counters that the ledger moves.
struct Counters {
  // The order has to match the initializer list in Now(): all seven fields have the same type, so
  // a swapped pair would compile without complaint.
  std::int32_t got, gotFish, spent, bullet, bulletCount, bulletPower, levelScore;
  static Counters Now() {
    return {Constant::m_ScoreGot,    Constant::m_ScoreGotFish, Constant::m_ScoreSpent,
            Constant::m_Bullet,      Constant::m_BulletCount,  Constant::m_BulletPower,
            Constant::m_ScoreLevelCurrent};
  }
  // Memberwise comparison lets a test prove that a call moved none of the seven counters by
  // comparing one snapshot from before it with one from after it.
  bool operator==(const Counters&) const = default;
};

using Labels = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (seat, score shown)

// Indexed by seat number, in the same order as the seats in SeatUser: 0 is DownLeft, 1 DownRight,
// 2 TopLeft and 3 TopRight.
constexpr const char* kBlocks[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
constexpr const char* kUnwritten = "-";  // what a seat label holds until the ledger writes it
// The ledger shows whole percents, and no whole percent gives 0.333 (33 percent is 0.33), so a
// written bar can't be mistaken for an untouched one.
constexpr float kBarUntouched = 0.333f;  // the same for the level bar

// The seat ledger in the play scene as the game builds it, with the loopback game server: what it
// moves shows in the user's stored balance, the seat labels, the level bar and badge and the
// fireworks, and in the score submissions and level-up reports that the interface sends. The
// computer players hold their fire, so that only the test moves a seat.
class Ledger : public nettest::NetFixture {
 protected:
  // The switches and the scripted draw are set before LoadGame, because the scene takes the user's
  // seat while it loads. The fatal assertions at the end keep a test body from running when a
  // pointer that the helpers dereference unchecked is null.
  void SetUp() override {
    NetFixture::SetUp();
    Constant::isUsingNewFeature = true;  // the level badge and bar
    Constant::isOtherPlayerIdleMode = true;
    engine.random().Script({0});  // first in the room: the user at seat 0
    LoadGame();
    Constant::TimeCheckNetwork = 100000;  // no probe in the way
    ASSERT_TRUE(Settle());
    Constant::m_UserName = "player1";
    ASSERT_TRUE(GuiController::me);
    ASSERT_TRUE(PlayerController::img);
    ASSERT_TRUE(PlayerController::level);
  }

  // The user holds `balance` in seat `seat`, as the cannon leaves it when it takes the seat. The
  // labels and the bar are marked unwritten and the submission interval has just passed.
  void SeatUser(std::int32_t seat, std::int32_t balance) {
    // The stored balance and the score of the seat are two separate values that the ledger moves
    // side by side, so both have to be set here. A test that wants them to differ overwrites one
    // of them afterwards.
    PlayerController::m_posShooter = seat;
    PlayerController::setPlayerScore(balance);
    if (seat == 0) Constant::m_ScoreDownLeft = balance;
    if (seat == 1) Constant::m_ScoreDownRight = balance;
    if (seat == 2) Constant::m_ScoreTopLeft = balance;
    if (seat == 3) Constant::m_ScoreTopRight = balance;
    // Marking comes after the setup writes, so that whatever Shown and Bar report later was
    // written by the call under test.
    Unwritten();
    OpenInterval();
  }
  void Unwritten() {
    for (const char* block : kBlocks) LabelOf(block).text = kUnwritten;
    PlayerController::img->SetFillAmount(kBarUntouched);
  }
  // The next periodic submission may go at once.
  void OpenInterval() {
    // Puts the last submission one millisecond further back than the interval of TimeSubmitSave
    // seconds. The cast comes before the multiplication by 1000, so the product is computed in 64
    // bits.
    GameUpdate::m_lasTimeSubmit =
        engine.time().FrameClockMs() - static_cast<std::int64_t>(Constant::TimeSubmitSave) * 1000 - 1;
    // Both counts are baselines: Submitted subtracts the first and LevelUps skips that many
    // reports, so traffic from loading the scene or from an earlier step isn't counted.
    sentBefore = GuiController::submissionsSent;
    levelUpsBefore = server.receivedFor("112").size();
  }

  engine::TextMesh& LabelOf(const char* block) {
    // The lookup includes inactive objects, so a label is found even while its seat block is
    // hidden. Nothing checks for null on the way: the block, the child path and the text component
    // must all exist.
    return *engine.activeScene().FindIncludingInactive(block)->Find("gunBar/txtScore")->GetComponent<engine::TextMesh>();
  }
  // The seat labels written since they were marked.
  Labels Shown() {
    // The pairs come out in seat order, so a test can compare them with a literal list. A seat
    // that still holds the marker is left out, which also proves that the ledger did not touch it.
    // A written label must start with a number, or std::stoi throws.
    Labels shown;
    for (std::int32_t seat = 0; seat < 4; ++seat) {
      const std::string& text = LabelOf(kBlocks[seat]).text;
      if (text != kUnwritten) shown.emplace_back(seat, std::stoi(text));
    }
    return shown;
  }
  std::int32_t Balance() { return PlayerController::getPlayerScore(); }
  // The level bar in percent; -1 while untouched since it was marked.
  std::int32_t Bar() {
    const float fill = PlayerController::img->fillAmount();
    // The exact float comparison works because the marker is the very constant that was stored.
    // Other fills are rounded to the nearest percent, which absorbs the float error of values such
    // as 0.07.
    return fill == kBarUntouched ? -1 : static_cast<std::int32_t>(std::lround(fill * 100.0f));
  }
  // What a bar shows for a percent.
  static std::int32_t BarFor(std::int32_t percent) { return std::clamp(percent, 0, 100); }
  // The digits of the level badge, highest first.
  std::string Badge() {
    std::string digits;
    // NumberName is walked backwards to put the highest digit first, and each digit is the last
    // character of the sprite's name. Slots that are missing, disabled or without a sprite are
    // skipped, so level 2 reads as "2" without leading zeros.
    for (auto it = LevelControllder::NumberName.rbegin(); it != LevelControllder::NumberName.rend(); ++it) {
      engine::GameObject* slot = PlayerController::level->Find(std::string(*it));
      auto* sprite = slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
      if (sprite && sprite->enabled() && !sprite->sprite.empty()) digits += sprite->sprite.back();
    }
    return digits;
  }
  int Fireworks() {
    int n = 0;
    for (engine::GameObject* object : engine.activeScene().roots()) {
      // An object marked for destruction may still be among the scene roots, so it is left out of
      // the count.
      n += object->name() == "fireWorks" && !object->destroyMarked() ? 1 : 0;
    }
    return n;
  }
  // Submissions sent since the interval was last opened.
  std::int64_t Submitted() const { return GuiController::submissionsSent - sentBefore; }
  // The level-up reports the server received since the interval was last opened, as (bonus,
  // level), once every request has landed.
  Labels LevelUps() {
    // Waiting comes first, because a report still under way would be missing from the list. The
    // check is an EXPECT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(Settle());
    Labels reports;
    const std::vector<testsupport::ReceivedRequest> received = server.receivedFor("112");
    for (std::size_t i = levelUpsBefore; i < received.size(); ++i) {
      const engine::Json data = Data(received[i]);
      reports.emplace_back(std::stoi(data.GetText("ScoreBonus")), std::stoi(data.GetText("LevelCurrent")));
    }
    return reports;
  }

  // The progress bar's percent for a level score, through a zero change on the user's seat.
  std::int32_t ProgressAt(std::int32_t levelScore) {
    // A change of zero moves no counter but still redraws the bar, so the level score set here
    // survives the call and callers can go on to check the level functions against it. The user
    // must already have a valid seat.
    Constant::m_ScoreLevelCurrent = levelScore;
    PlayerController::img->SetFillAmount(kBarUntouched);
    Constant::ChangeScoreByShooter(PlayerController::m_posShooter, 0, Constant::Unknow);
    return Bar();
  }

  std::int64_t sentBefore = 0;
  std::size_t levelUpsBefore = 0;
};

// Seat 2 belongs to a computer player while the user sits at seat 0. A loss of 1000000 against a
// score of 300 stops at 0, and only that seat's label is written; the user's balance, counters,
// bar and submissions stay as they were.
TEST_F(Ledger, AComputerSeatStopsAtZeroAndMovesNoUserCounter) {
  SeatUser(0, 5000);
  Constant::m_ScoreTopLeft = 300;
  const Counters before = Counters::Now();

  Constant::ChangeScoreByShooter(Constant::TopLeft, -1000000, Constant::Unknow);

  EXPECT_EQ(Constant::m_ScoreTopLeft, 0);
  EXPECT_EQ(Constant::m_ScoreDownLeft, 5000);
  EXPECT_TRUE(Counters::Now() == before);
  EXPECT_EQ(Balance(), 5000);
  EXPECT_EQ(Submitted(), 0);
  EXPECT_EQ(Bar(), -1);
  EXPECT_EQ(Shown(), (Labels{{2, 0}}));
}

// The shot costs 100 with only 50 in hand. Seat and balance stop at 0, yet the spend counter and
// the level score both take the full 100. Gun index 9 adds 10 to the bullet power, one more than
// the index.
TEST_F(Ledger, AShotDearerThanTheBalanceEmptiesSeatAndBalanceAndCountsInFull) {
  SeatUser(1, 50);
  PlayerController::typeGun = 9;

  Constant::ChangeScoreByShooter(1, -100, Constant::ShootBullet);

  EXPECT_EQ(Constant::m_ScoreDownRight, 0);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Constant::m_ScoreSpent, 100);
  EXPECT_EQ(Constant::m_Bullet, 1);
  EXPECT_EQ(Constant::m_BulletCount, 1);
  EXPECT_EQ(Constant::m_BulletPower, 10);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, 100);
  EXPECT_EQ(Constant::m_ScoreGot, 0);
  // The ledger asks for the periodic submission; at an empty balance the interface sends it and
  // holds the next ones until the balance is positive again.
  EXPECT_EQ(Submitted(), 1);
  EXPECT_TRUE(Constant::isLockSubmitScore);
  EXPECT_EQ(Shown(), (Labels{{1, 0}}));
  EXPECT_EQ(Bar(), 0);
  // Submitted counts a submission when it is sent, but the request reaches the loopback server
  // only as the engine steps, so the test has to step until it has arrived before reading its
  // fields.
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));
  const engine::Json sent = Data(server.receivedFor("103").at(0));
  EXPECT_EQ(sent.GetText("currentScore"), "0");
  EXPECT_EQ(sent.GetText("ScoreAdded"), "0");
  EXPECT_EQ(sent.GetText("ScoreSpent"), "100");
}

// The stored balance moves from itself, not from the seat, which may lag behind it.
TEST_F(Ledger, TheStoredBalanceMovesFromItselfNotFromTheSeat) {
  // The seat is put 600 behind the balance on purpose. A gain of 250 then gives 1250 and 650;
  // copying the seat into the balance would give 650 for both.
  SeatUser(0, 1000);
  Constant::m_ScoreDownLeft = 400;
  Constant::ChangeScoreByShooter(0, 250, Constant::FishDied);
  EXPECT_EQ(Balance(), 1250);
  EXPECT_EQ(Constant::m_ScoreDownLeft, 650);
}

struct GainCase {
  Constant::TypeGotScore kind;
  bool countsAsFish;
};

// Each kind of gain adds 250 to the seat, the balance and the total won, while the fish counter
// moves for FishDied alone. A gain leaves the spend, the shots and the level score at zero, so
// levels grow from spending and not from winning.
TEST_F(Ledger, GainsCountForEveryKindButOnlyFishDiedCountsAsFish) {
  const GainCase cases[] = {{Constant::FishDied, true}, {Constant::ThanTai, false}, {Constant::UpLevel, false},
                            {Constant::Spin, false},    {Constant::Unknow, false},  {Constant::LiXi, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    FreshWorld();
    SeatUser(3, 100);

    Constant::ChangeScoreByShooter(3, 250, c.kind);

    EXPECT_EQ(Constant::m_ScoreTopRight, 350);
    EXPECT_EQ(Balance(), 350);
    EXPECT_EQ(Constant::m_ScoreGot, 250);
    EXPECT_EQ(Constant::m_ScoreGotFish, c.countsAsFish ? 250 : 0);
    EXPECT_EQ(Constant::m_ScoreSpent, 0);
    EXPECT_EQ(Constant::m_Bullet, 0);
    EXPECT_EQ(Constant::m_ScoreLevelCurrent, 0);
    EXPECT_EQ(Submitted(), 1);
  }
}

// The sign of the change decides, not the kind: even FishDied with -30 counts one shot, 30 spent
// and 30 of level score. The gun index is 0 here, which makes the bullet power 1.
TEST_F(Ledger, ANegativeChangeOfAnyKindCountsAsAShot) {
  for (Constant::TypeGotScore kind : {Constant::Unknow, Constant::FishDied, Constant::Spin}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    FreshWorld();
    SeatUser(0, 1000);

    Constant::ChangeScoreByShooter(0, -30, kind);

    EXPECT_EQ(Constant::m_ScoreSpent, 30);
    EXPECT_EQ(Constant::m_Bullet, 1);
    EXPECT_EQ(Constant::m_BulletPower, 1);
    EXPECT_EQ(Constant::m_ScoreLevelCurrent, 30);
    EXPECT_EQ(Constant::m_ScoreGot, 0);
  }
}

// A level score of 650000 lies 50000 into level 2, which needs 700000, so the bar shows 7 percent
// (7.14 cut down). The bar, the label and the submission are refreshed although nothing was won or
// spent.
TEST_F(Ledger, AZeroChangeMovesNoCounterButRefreshesBarSubmissionAndLabel) {
  SeatUser(2, 700);
  Constant::m_ScoreLevelCurrent = 650000;
  const Counters before = Counters::Now();

  Constant::ChangeScoreByShooter(2, 0, Constant::FishDied);

  EXPECT_TRUE(Counters::Now() == before);
  EXPECT_EQ(Balance(), 700);
  EXPECT_EQ(Bar(), 7);
  EXPECT_EQ(Submitted(), 1);
  EXPECT_EQ(Shown(), (Labels{{2, 700}}));
}

// Setting the score replaces seat and balance without treating the difference of 334 as a gain.
// The interval is open, so the count of zero submissions shows that none was asked for.
TEST_F(Ledger, SetScoreUserMovesNoCounterAndAsksForNoSubmission) {
  SeatUser(1, 900);
  const Counters before = Counters::Now();

  Constant::SetScoreUser(1234);

  EXPECT_EQ(Constant::m_ScoreDownRight, 1234);
  EXPECT_EQ(Balance(), 1234);
  EXPECT_TRUE(Counters::Now() == before);
  EXPECT_EQ(Submitted(), 0);
  EXPECT_EQ(Bar(), -1);
  EXPECT_EQ(Shown(), (Labels{{1, 1234}}));
}

// The label must show 0 and not the -500 passed in. The call also lifts seat 3 from -40 to 0, but
// writes no label for it, because only the user's own seat is redrawn.
TEST_F(Ledger, SetScoreUserShowsTheClampedScoreAndClampsEverySeat) {
  SeatUser(0, 900);
  Constant::m_ScoreTopRight = -40;  // written directly by someone outside the ledger

  Constant::SetScoreUser(-500);

  EXPECT_EQ(Constant::m_ScoreDownLeft, 0);
  EXPECT_EQ(Constant::m_ScoreTopRight, 0);
  EXPECT_EQ(Balance(), 0);  // the store keeps a negative balance as 0
  EXPECT_EQ(Shown(), (Labels{{0, 0}}));
}

TEST_F(Ledger, SeatsOutsideTheTableChangeNoScoreAndGetNoLabel) {
  // The first two values lie just outside the range 0 to 3 on either side, and kMax is the far
  // extreme. Such a seat reads as score 0 and a change to it is dropped.
  for (std::int32_t seat : {-1, 4, kMax}) {
    SCOPED_TRACE("seat " + std::to_string(seat));
    FreshWorld();
    SeatUser(0, 500);

    Constant::ChangeScoreByShooter(seat, 100, Constant::FishDied);
    EXPECT_EQ(Constant::GetScoreByShooter(seat), 0);
    EXPECT_EQ(Constant::m_ScoreDownLeft, 500);
    EXPECT_EQ(Constant::m_ScoreGot, 0);
    EXPECT_TRUE(Shown().empty());

    // A user seat outside the table: the balance is stored, but no seat or label changes.
    PlayerController::m_posShooter = seat;
    Constant::SetScoreUser(77);
    EXPECT_EQ(Balance(), 77);
    EXPECT_EQ(Constant::m_ScoreDownLeft, 500);
    EXPECT_TRUE(Shown().empty());
  }
}

struct LevelUpCase {
  const char* userType;
  std::int32_t bonus;
  std::int32_t bonusDelta;
  bool announced;
};

// Two conditions must hold together for an announcement: the account type is "user" and the bonus
// is above zero. Otherwise the level still rises and the bar restarts, but there are no fireworks
// and no report, and the badge keeps the old level.
TEST_F(Ledger, OnlyAUserAccountWithAPositiveBonusIsAnnouncedOnLevelUp) {
  const LevelUpCase cases[] = {
      {"user", 1000, 100, true},   {"user", 0, 0, false},     {"user", -5, 0, false},
      {"demo", 1000, 100, false},  {"friend", 1000, 100, false}, {"master", 1000, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.userType) + " bonus " + std::to_string(c.bonus));
    FreshWorld();
    SeatUser(0, 10000);
    Constant::m_UserType = c.userType;
    Constant::m_LevelUpBonus = c.bonus;
    Constant::m_LevelUpDelta = c.bonusDelta;
    // Level 2 starts at 600000, so this is 50 short of it and a spend of 100 crosses the line by
    // 50. That is 50 of the 700000 needed for the next level, which cuts down to 0 percent.
    Constant::m_ScoreLevelCurrent = 599950;

    Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);

    EXPECT_EQ(Constant::m_ScoreLevelCurrent, 600050);
    EXPECT_EQ(Constant::GetCurrentLevel(), 2);
    EXPECT_EQ(Bar(), 0);  // the bar restarts either way
    if (c.announced) {
      EXPECT_EQ(Fireworks(), 1);
      EXPECT_EQ(Badge(), "2");
      EXPECT_EQ(LevelUps(), (Labels{{1000, 2}}));
    } else {
      EXPECT_EQ(Fireworks(), 0);
      EXPECT_EQ(Badge(), "1");
      EXPECT_TRUE(LevelUps().empty());
    }
  }
}

// The spend lifts the level score from 599950 to 1300050, just past the 1300000 where level 3
// starts. One report goes out with the new level 3 and the bonus of level 1, which is 1000; level
// 2 would have given 1100. The full spend counts towards the level although the balance is only
// 10000.
TEST_F(Ledger, ASpendAcrossTwoLevelsIsAnnouncedOnceWithTheBonusOfTheLevelLeft) {
  SeatUser(0, 10000);
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 1000;
  Constant::m_LevelUpDelta = 100;
  Constant::m_ScoreLevelCurrent = 599950;

  Constant::ChangeScoreByShooter(0, -700100, Constant::ShootBullet);

  EXPECT_EQ(Constant::GetCurrentLevel(), 3);
  EXPECT_EQ(Fireworks(), 1);
  EXPECT_EQ(Badge(), "3");
  EXPECT_EQ(LevelUps(), (Labels{{1000, 3}}));
}

TEST_F(Ledger, WithoutALiveInterfaceThereIsNoSubmissionNorLevelRequest) {
  SeatUser(0, 10000);
  engine.activeScene().Destroy(GuiController::me->gameObject());  // the interface is gone
  engine.Step();
  ASSERT_FALSE(GuiController::me);
  // The interval is opened again after the step, so that the missing submission can only come from
  // the missing interface and not from an interval that is still running.
  OpenInterval();
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 1000;
  Constant::m_ScoreLevelCurrent = 599950;

  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);

  EXPECT_EQ(Submitted(), 0);
  EXPECT_EQ(Fireworks(), 1);  // the play layer's own effects need no interface
  EXPECT_EQ(Badge(), "2");
  EXPECT_EQ(Balance(), 9900);
  EXPECT_TRUE(LevelUps().empty());
  EXPECT_TRUE(server.receivedFor("103").empty());
}

// The ledger alone, in a fresh test world with no content registered.
class LedgerAlone : public testsupport::WorldTest {};

// Without ports there is no play layer to name the user's seat, so seat 0 is taken as the user's
// and the counters still move: 500 - 100 + 30 leaves 430. The level rises as well, since 599950 +
// 100 passes 600000.
TEST_F(LedgerAlone, WithNoPortsInstalledTheLedgerKeepsSeatZeroAsTheUsersAndSaysSoOnce) {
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
    // Three ledger calls run without ports, yet each port name may appear only once in the log.
    // The second search starts one character after the first match and must find nothing.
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

// A level starts exactly at the sum of the needs before it: 599999 is still level 1, 600000 is
// level 2 with nothing in it. The percent is cut towards zero, so a level one point short of its
// end shows 99 and -5 shows 0. The score times 100 exceeds 32 bits near both ends of the range.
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
    EXPECT_EQ(ProgressAt(c.levelScore), BarFor(c.percent));
    // This and the next two checks read the level score that ProgressAt has just stored, so they
    // must stay after it.
    EXPECT_EQ(Constant::GetCurrentLevelPercent(), c.percent);
    EXPECT_EQ(Constant::GetCurrentLevel(), c.level);
    EXPECT_EQ(Constant::GetCurrentLevelScore(), c.inLevel);
  }
}

// Level n needs 500000 + 100000 x n, so level 201 needs 20600000, and a result outside the int32
// range is clamped. The running sum is 0 below level 1 and reaches 2130600000 at level 201. Level
// 202 would bring it to 2151300000, above the range, so it stays at kMax from there on.
TEST_F(LedgerAlone, LevelNeedsAndCumulativeNeedsStayInsideTheInt32Range) {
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

// The bonus is base + (level - 1) x delta, so 1000 with a delta of 100 gives 1400 at level 5 and
// 900 at level 0. The remaining rows push the product or the sum past either end of the int32
// range, where the result has to stop at kMax or kMin.
TEST_F(LedgerAlone, TheBonusGrowsPerLevelAndIsClampedBothWays) {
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

// The first shot passes 2130600000 and enters level 202. The next two run into kMax and must stay
// there. The level remains 202 at kMax even though the clamped sum for level 202 has that same
// value, and shots within the level bring no second announcement.
TEST_F(Ledger, TheLevelScoreSaturatesAtTheTopOfTheRange) {
  SeatUser(0, 1000000);
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 5000;
  Constant::m_ScoreLevelCurrent = 2130599990;

  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  EXPECT_EQ(Constant::GetCurrentLevel(), 202);
  EXPECT_EQ(Badge(), "202");

  Constant::m_ScoreLevelCurrent = kMax - 10;
  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, kMax);
  Constant::ChangeScoreByShooter(0, -100, Constant::ShootBullet);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, kMax);
  EXPECT_EQ(Constant::GetCurrentLevel(), 202);
  EXPECT_EQ(Bar(), 81);
  EXPECT_EQ(Fireworks(), 1);
  EXPECT_EQ(LevelUps(), (Labels{{5000, 202}}));  // once
}

// Each value starts near a limit, so plain int32 addition would wrap to a negative number.
// Negating kMin gives 2^31, one more than an int32 can hold, which is why the spend and the level
// score end at kMax.
TEST_F(Ledger, TheLargestChangesSaturateInsteadOfWrapping) {
  SeatUser(0, kMax - 5);
  Constant::m_ScoreGot = kMax - 5;
  Constant::m_ScoreGotFish = kMax - 5;
  Constant::ChangeScoreByShooter(0, 100, Constant::FishDied);
  EXPECT_EQ(Constant::m_ScoreDownLeft, kMax);
  EXPECT_EQ(Balance(), kMax);
  EXPECT_EQ(Constant::m_ScoreGot, kMax);
  EXPECT_EQ(Constant::m_ScoreGotFish, kMax);

  Constant::ChangeScoreByShooter(0, kMin, Constant::ShootBullet);  // a spend of 2^31
  EXPECT_EQ(Constant::m_ScoreDownLeft, 0);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Constant::m_ScoreSpent, kMax);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, kMax);

  // The power of a shot is the gun index plus one, so the largest index would already overflow
  // before it is added to the counter.
  PlayerController::typeGun = kMax;
  Constant::ChangeScoreByShooter(0, -1, Constant::ShootBullet);
  EXPECT_EQ(Constant::m_BulletPower, kMax);

  Constant::m_ScoreTopRight = kMax - 1;
  Constant::ChangeScoreByShooter(3, kMax, Constant::Unknow);
  EXPECT_EQ(Constant::m_ScoreTopRight, kMax);
}

// Changes of 1 and -1 are the closest to zero, where a comparison that is off by one would treat a
// real gain or spend as no change at all.
TEST_F(Ledger, TheSmallestGainAndTheSmallestSpendAreCounted) {
  struct Case {
    std::int32_t delta, got, gotFish, spent, bullet;
  };
  const Case cases[] = {{1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {-1, 0, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delta " + std::to_string(c.delta));
    FreshWorld();
    SeatUser(1, 100);
    Constant::ChangeScoreByShooter(1, c.delta, Constant::FishDied);
    EXPECT_EQ(Balance(), 100 + c.delta);
    EXPECT_EQ(Constant::m_ScoreGot, c.got);
    EXPECT_EQ(Constant::m_ScoreGotFish, c.gotFish);
    EXPECT_EQ(Constant::m_ScoreSpent, c.spent);
    EXPECT_EQ(Constant::m_Bullet, c.bullet);
  }
}

// The tally takes what really moved, unlike m_ScoreSpent, which takes the full price. The gain of
// 100 fits only 5 below the top and the shot of 50 finds only 20, so 15 is won and 50 spent. The
// user's shots and kills are counted apart from those of other seats.
TEST_F(Ledger, TheTallyCountsWhatLandedInTheBalance) {
  SeatUser(0, kMax - 5);
  Constant::ChangeScoreByShooter(0, 100, Constant::FishDied);   // cut by the top of the range: 5
  Constant::ChangeScoreByShooter(0, -30, Constant::ShootBullet);
  Constant::ChangeScoreByShooter(0, 10, Constant::FishDied);
  // Balance and seat are lowered together and directly, so this drop is not a ledger change and
  // stays out of the tally.
  PlayerController::setPlayerScore(20);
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
