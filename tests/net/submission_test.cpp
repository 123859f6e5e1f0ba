// The score submission (request 103) and its acknowledgement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collider.h"
#include "net/server_reply.h"
#include "play/bullet_controller.h"
#include "play/fish_controller.h"
#include "play/herd_fish_controller.h"
#include "play/hit_resolution.h"
#include "tests/net/net_fixture.h"
#include "tests/play/fish_world_fixture.h"

namespace {

using nettest::NetFixture;

// Checks when the play scene submits its counters, what the body holds and what the answer does to
// them. A submission is asked for directly, or by a balance change, a key, the application pausing
// or a bullet's hit; the interval, a running balance operation, an unanswered submission or an
// empty balance can hold it back. The counters stay as they are on sending, and an accepted answer
// subtracts just the amounts it names, so a failed submission goes again with the next.
// GuiController::submissionsSent rises within the call, while the server's own list grows once the
// request has arrived, so tests step frames before reading it.
const std::string kServerError = "Server đang bị lỗi.\nXin vui lòng liên lạc tới số điện thoại " +
                                 std::string(nettest::kHotLine) + " để biết thêm chi tiết.";

class Submission : public NetFixture {
 protected:
  // The play scene at frame clock 0 with a user of 1000 points whose last submission was at 0.
  void SetUp() override {
    NetFixture::SetUp();
    // Stored before the scene loads so the play begins with points; an empty balance has
    // submission rules of its own.
    PlayerController::setPlayerScore(1000);
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    // Both stamps are put to 0 after loading, so the intervals of a test count from frame clock 0.
    GameUpdate::m_lasTimeSubmit = 0;
    GameUpdate::m_lastTimeCheckConnect = 0;
    Constant::TimeCheckNetwork = 100000;  // no probe in the way
  }
  // Moves the frame clock to just past `seconds` in one frame (a float step is not exact).
  void ClockTo(double seconds) {
    // The small margin keeps rounding from losing a whole second: a clock meant for 31.0 that
    // landed at 30.99999 would count as 30 and not pass an interval of 30.
    const double step = seconds - engine.time().frameClock() + 1e-4;
    // The clock can only go forward. Frames stepped by Settle or StepUntil move it too, so a
    // target chosen too close behind them fails here.
    ASSERT_GE(step, 0.0);
    engine.Step(static_cast<float>(step));
  }
  // The client's own count, readable right after the call that submits, with no frame stepped.
  std::size_t Sent() const { return static_cast<std::size_t>(GuiController::submissionsSent); }
  // Sets the six counters that an acknowledgement subtracts from; Counters() returns them in this
  // same order for comparison.
  void SetCounters(int spent, int got, int bullet, int died, int alive, int got_fish) {
    Constant::m_ScoreSpent = spent;
    Constant::m_ScoreGot = got;
    Constant::m_Bullet = bullet;
    Constant::m_ForceDied = died;
    Constant::m_ForceAlive = alive;
    Constant::m_ScoreGotFish = got_fish;
  }
  std::vector<int> Counters() const {
    return {Constant::m_ScoreSpent, Constant::m_ScoreGot, Constant::m_Bullet,
            Constant::m_ForceDied,  Constant::m_ForceAlive, Constant::m_ScoreGotFish};
  }
  // Submits with force and waits until its acknowledgement has been handled.
  void SubmitAndSettle() {
    // Compared with the count before, so the helper can be used repeatedly within one test.
    const std::size_t before = server.receivedFor("103").size();
    Gui().submitCurrentScore(true, 0);
    // Arrival is awaited first and the answer second, so on return the counters already show what
    // the answer did.
    ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == before + 1; }));
    ASSERT_TRUE(Settle());
  }
};

TEST_F(Submission, TheBodyHoldsTheFortyThreeMembersInOrder) {
  SessionStore::SetLoginID(987654, "player1");
  PlayerController::typeGun = 4;
  PlayerController::setPlayerScore(12345);
  // This number and m_SubmitRuning are raised by one before the body is built: 6 goes out as 7 and
  // 40 as 41, and the raised values are kept.
  Constant::SubmitScoreID = 6;
  Constant::m_SubmitRuning = 40;
  Constant::m_PlayerScoreStartSession = 150000;
  // Three different ratios show which goes where: RatioStart keeps its name, RatioBackup (71) is
  // sent as Ratio, and Ratio (72) as RatioMicro.
  Constant::RatioStart = 70;
  Constant::RatioBackup = 71;
  Constant::Ratio = 72;
  SetCounters(300, 200, 30, 3, 4, 150);
  // Progress 0 is sent as it is and also yields the CurentLevel of 1 in the body.
  Constant::m_ScoreLevelCurrent = 0;
  Constant::m_IParamEx01 = 1;
  Constant::m_IParamEx07 = 7;
  Constant::m_IParamEx08 = 8;
  Constant::m_TaskID = 21;
  Constant::m_TaskType = 22;
  Constant::m_TaskScore = 23;
  Constant::m_TaskScoreMain = 24;
  Constant::m_TaskTimes = 25;
  Constant::m_TaskScoreStart = 26;
  Constant::m_RunningTimes = 27;
  Constant::m_RunningScore = 28;
  Constant::m_TaskRatio = 29;
  Constant::m_BulletCount = 31;
  Constant::m_BulletPower = 32;
  Constant::m_ScoreForceReal = 33;
  Constant::m_ScoreForce = 34;
  Constant::m_FishRatio = 35;
  Constant::m_FishMax = 36;
  Constant::m_AIControlMode = 37;
  Constant::m_IParamEx50 = 50;
  // A negative value has to keep its sign on the way.
  Constant::m_IParamEx51 = -51;
  Constant::m_PosBuyID = 41;
  Constant::m_PosBuyScore = 42;
  Gui().submitCurrentScore(true, 0);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));
  const testsupport::ReceivedRequest request = server.receivedFor("103").at(0);
  EXPECT_EQ(Envelope(request).GetJsonText("method"), "\"m3\"");
  // Compared as one text, so a member that is renamed, moved, missing or quoted differently fails
  // the test.
  EXPECT_EQ(Data(request).Dump(),
            "{\"UserName\":\"player1\",\"UserType\":\"user\",\"SessionID\":987654,\"SubmitScoreID\":7,\"typeGun\":4,"
            "\"ScoreStart\":150000,\"currentScore\":12345,\"ScoreAdded\":0,\"RatioStart\":70,\"Ratio\":71,"
            "\"RatioMicro\":72,\"ScoreSpent\":300,\"ScoreGot\":200,\"Bullet\":30,\"ScoreLevelCurrent\":0,"
            "\"IParamEx01\":1,\"IParamEx07\":7,\"IParamEx08\":8,\"TaskID\":21,\"TaskType\":22,\"TaskScore\":23,"
            "\"TaskScoreMain\":24,\"TaskTimes\":25,\"TaskScoreStart\":26,\"RunningTimes\":27,\"RunningScore\":28,"
            "\"TaskRatio\":29,\"BulletCount\":31,\"BulletPower\":32,\"CurentLevel\":1,\"ScoreForceReal\":33,"
            "\"ScoreForce\":34,\"FishRatio\":35,\"FishMax\":36,\"AIControlMode\":37,\"ForceDied\":3,"
            "\"ForceAlive\":4,\"ScoreGotFish\":150,\"IParamEx50\":50,\"IParamEx51\":-51,\"SubmitRuning\":41,"
            "\"PosBuyID\":41,\"PosBuyScore\":42}");
  EXPECT_EQ(Constant::SubmitScoreID, 7);
  EXPECT_EQ(Constant::m_SubmitRuning, 41);
  EXPECT_TRUE(shown.empty()) << "a submission shows no message";
}

// With TimeSubmitSave 30, a change sends only more than 30 s after the last submission.
TEST_F(Submission, AnUnforcedSubmissionWaitsForTheInterval) {
  struct Step {
    double at_seconds;
    bool sends;
  };
  // Whole seconds since the last submission must exceed 30. At 30.9 s the count is still 30, so
  // nothing goes; at 31.0 s it is 31 and the first is sent. Counting restarts there: 61 s is 30
  // later and waits, 62 s is 31 later and sends.
  const Step steps[] = {{10.0, false}, {25.0, false}, {30.0, false}, {30.9, false},
                        {31.0, true},  {45.0, false}, {61.0, false}, {62.0, true}};
  Constant::TimeSubmitSave = 30;
  std::size_t expected = 0;
  for (const Step& s : steps) {
    ClockTo(s.at_seconds);
    Gui().submitCurrentScore(false, 0);
    if (s.sends) ++expected;
    EXPECT_EQ(Sent(), expected) << "at " << s.at_seconds << " s";
    // The next periodic submission waits for this one's answer.
    if (s.sends) {
      // Stepping for the answer also moves the frame clock, which must stay below the next row's
      // time.
      ASSERT_TRUE(Settle());
    }
  }
  // The stamp is the time of sending in milliseconds, not that of the answer.
  EXPECT_EQ(GameUpdate::m_lasTimeSubmit, 62000);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == expected; }));
}

TEST_F(Submission, TheLedgerAsksForASubmissionAtEveryChangeOfTheBalance) {
  Constant::TimeSubmitSave = 30;
  // 31 s exceeds the interval of 30, so the first change of the balance may send.
  ClockTo(31.0);
  Constant::ChangeScoreByShooter(PlayerController::m_posShooter, -10, Constant::ShootBullet);
  EXPECT_EQ(Sent(), 1u);
  Constant::ChangeScoreByShooter(PlayerController::m_posShooter, 50, Constant::FishDied);
  EXPECT_EQ(Sent(), 1u) << "inside the interval";
  Constant::SetScoreUser(5000);
  ClockTo(70.0);
  // 39 s after the submission the interval no longer holds one back, so it is the way the balance
  // was set that keeps this one silent.
  Constant::SetScoreUser(6000);
  EXPECT_EQ(Sent(), 1u) << "a balance set from elsewhere asks for none";
}

TEST_F(Submission, NothingIsSentWhileABalanceOperationIsRunning) {
  // Marks a coin transfer as running; while it is, even a forced submission is refused.
  GuiController::m_MessageCurrent = GuiController::m_MessageTransferCoin;
  Gui().submitCurrentScore(true, 0);
  engine.SetApplicationPaused(true);  // the background: a forced submission
  engine.Step();
  EXPECT_EQ(Sent(), 0u);
  // Showing a message of type 0 ends the running operation. The count then is 1 and not 3, so the
  // two refused submissions were dropped, not queued.
  GuiController::showMessage(0, false, "ok");
  Gui().submitCurrentScore(true, 0);
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(Submission, TheEndKeySubmitsAtOnce) {
  // Pressed near frame clock 0, so the interval has not run out and the key must submit regardless
  // of it.
  engine.input().PressKey(engine::Key::End);
  engine.Step();
  EXPECT_EQ(Sent(), 1u);
}

// The balance reaching 0 forces one submission; none follows until the balance is positive again.
TEST_F(Submission, AnEmptyBalanceSubmitsOnceThenLocks) {
  Constant::TimeSubmitSave = 30;
  // Only 5 s of the 30 have passed, so the unforced call below can send for no other reason than
  // the empty balance.
  ClockTo(5.0);
  PlayerController::setPlayerScore(0);
  Gui().submitCurrentScore(false, 0);
  EXPECT_EQ(Sent(), 1u);
  EXPECT_TRUE(Constant::isLockSubmitScore);
  ASSERT_TRUE(Settle());
  // Now the interval is over as well, yet the lock stops both the unforced and the forced call.
  ClockTo(50.0);
  Gui().submitCurrentScore(false, 0);
  Gui().submitCurrentScore(true, 0);
  EXPECT_EQ(Sent(), 1u);
  // A positive balance releases the lock within the next call, and that same call sends, since 45
  // s have passed since the submission at 5 s.
  PlayerController::setPlayerScore(10);
  Gui().submitCurrentScore(false, 0);
  EXPECT_FALSE(Constant::isLockSubmitScore);
  EXPECT_EQ(Sent(), 2u);
}

TEST_F(Submission, AServerThatStallsHoldsAtMostOnePeriodicSubmissionAndOneProbeOpen) {
  testsupport::ScriptedReply slow = nettest::Json(nettest::AckReply());
  // The delay is real time, while the frames below run as fast as they can be computed, so the
  // four seconds of game time are meant to pass before any answer.
  slow.delay_seconds = 3.0;
  Script("103", slow);
  testsupport::ScriptedReply slowProbe = nettest::Body("ok");
  slowProbe.delay_seconds = 3.0;
  Script("104", slowProbe);
  Constant::TimeSubmitSave = 1;
  Constant::TimeCheckNetwork = 1;
  // 2 s is more than the interval of 1, so the periodic submission is due and leaves at once.
  ClockTo(2.0);
  Gui().submitCurrentScore(false, 0);
  EXPECT_EQ(Sent(), 1u);
  // Changes every frame for four seconds of game time, a probe due every second.
  for (int frame = 0; frame < 240; ++frame) {
    engine.Step();
    Constant::ChangeScoreByShooter(PlayerController::m_posShooter, 1, Constant::FishDied);
  }
  EXPECT_EQ(Sent(), 1u) << "the first one is still on its way";
  // At most one submission and one probe, although both came due again about every second.
  EXPECT_LE(engine.http().inFlight(), 2u);
  // Leaving the play still sends its forced submission.
  Gui().submitCurrentScore(true, 0);
  // A forced submission does not wait for the unanswered one, unlike a periodic one.
  EXPECT_EQ(Sent(), 2u);
  Constant::TimeCheckNetwork = 100000;  // no new probe while the answers come
  // Twice the usual limit, leaving room for the delayed answers.
  ASSERT_TRUE(Settle(10.0));
  EXPECT_EQ(server.receivedFor("103").size(), 2u);
  // The probes that came due while the first was open were skipped, not saved up.
  EXPECT_EQ(server.receivedFor("104").size(), 1u);
  // Once answered, the next change sends again.
  ClockTo(engine.time().frameClock() + 2.0);
  // 2 s after the last frame the interval of 1 has passed and nothing is open any more, so this
  // change sends.
  Constant::ChangeScoreByShooter(PlayerController::m_posShooter, 1, Constant::FishDied);
  EXPECT_EQ(Sent(), 3u);
}

TEST_F(Submission, AnAcknowledgementRefreshesTheTuningAndSubtractsTheAcceptedCounts) {
  SetCounters(1000, 800, 60, 5, 6, 400);
  Constant::m_MicroLastCheckScoreMin = 9;
  Constant::m_MicroLastCheckScoreMax = 9;
  engine::Json ack = nettest::AckReply();
  ack.Set("Score", "1");
  ack.Set("Ratio", "66");
  ack.Set("ScoreSpent", "900");
  ack.Set("ScoreGot", "500");
  ack.Set("Bullet", "60");
  ack.Set("ForceDied", "1");
  ack.Set("ForceAlive", "0");
  ack.Set("ScoreGotFish", "-10");
  Script("103", nettest::Json(ack));
  const auto easy_before = Constant::FishTypeHP_EasyMode;
  Constant::TimeSubmitSave = 33;
  Constant::TimeCheckNetwork = 44;
  SubmitAndSettle();
  // A negative accepted count takes nothing off (it would add to the counter).
  EXPECT_EQ(Counters(), (std::vector<int>{100, 300, 0, 4, 6, 400}));
  EXPECT_EQ(Constant::Ratio, 66);
  EXPECT_EQ(Constant::RatioBackup, 66);
  EXPECT_EQ(Constant::RatioDelta, 102);
  EXPECT_EQ(Constant::m_FishRatio, 103);
  EXPECT_EQ(Constant::m_FishMax, 104);
  EXPECT_EQ(Constant::m_ScoreForce, 105);
  EXPECT_EQ(Constant::m_ScoreForceReal, 106);
  EXPECT_EQ(Constant::m_AIControlMode, 107);
  EXPECT_EQ(Constant::m_TaskID, 111);
  EXPECT_EQ(Constant::m_TaskRatio, 119);
  EXPECT_EQ(Constant::m_IParamEx51, 121);
  EXPECT_EQ(Constant::m_MicroLastCheckScoreMin, 0);
  EXPECT_EQ(Constant::m_MicroLastCheckScoreMax, 0);
  // "Score" is not applied; the hit points and the intervals stay.
  EXPECT_EQ(PlayerController::getPlayerScore(), 1000);
  EXPECT_EQ(Constant::FishTypeHP_EasyMode, easy_before);
  EXPECT_EQ(Constant::TimeSubmitSave, 33);
  EXPECT_EQ(Constant::TimeCheckNetwork, 44);
  EXPECT_TRUE(shown.empty());
}

// An acknowledgement may take off only what its submission carried: a count below 0 or above what
// was sent changes nothing, and the server is told the counters as they are next time.
TEST_F(Submission, AcceptedCountsOutsideWhatWasSentChangeNothing) {
  struct Case {
    const char* key;
    const char* accepted;
  };
  const Case cases[] = {{"ScoreSpent", "-2147483648"}, {"ScoreSpent", "1001"}, {"ScoreGot", "-1"},
                        {"ScoreGot", "2147483647"},    {"Bullet", "61"},      {"ScoreGotFish", "-400"}};
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.accepted);
    SetCounters(1000, 800, 60, 0, 0, 400);
    engine::Json ack = nettest::AckReply();
    for (const char* count : {"ScoreSpent", "ScoreGot", "Bullet", "ForceDied", "ForceAlive", "ScoreGotFish"}) {
      ack.Set(count, "0");
    }
    ack.Set(c.key, c.accepted);
    Script("103", nettest::Json(ack));
    SubmitAndSettle();
    EXPECT_EQ(Counters(), (std::vector<int>{1000, 800, 60, 0, 0, 400}));
    // The next submission reports the counters as they are, not a wrapped-around value.
    Script("103", nettest::Json(nettest::AckReply(5)));
    SubmitAndSettle();
    const engine::Json next = Data(server.receivedFor("103").back());
    EXPECT_EQ(next.GetText("ScoreSpent"), "1000");
    EXPECT_EQ(next.GetText("ScoreGot"), "800");
    EXPECT_EQ(next.GetText("Bullet"), "60");
  }
  // Exactly what was sent is taken whole; the fault was written to the log once.
  SetCounters(1000, 800, 60, 0, 0, 400);
  engine::Json ack = nettest::AckReply();
  for (const auto& [count, value] : {std::pair<const char*, const char*>{"ScoreSpent", "1000"}, {"ScoreGot", "800"},
                                     {"Bullet", "60"}, {"ForceDied", "0"}, {"ForceAlive", "0"}, {"ScoreGotFish", "400"}}) {
    ack.Set(count, value);
  }
  Script("103", nettest::Json(ack));
  SubmitAndSettle();
  EXPECT_EQ(Counters(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  std::size_t warnings = 0;
  for (std::size_t at = log.text().find("accepted"); at != std::string::npos; at = log.text().find("accepted", at + 1)) {
    ++warnings;
  }
  EXPECT_EQ(warnings, 1u) << log.text();
}

TEST_F(Submission, TheSubtractionNeverOverflows) {
  // Both differences leave the int range: the lowest value minus the highest stays at the lowest,
  // and the highest minus the lowest stays at the highest. The lowest is written as a difference
  // because 2147483648 alone does not fit an int.
  SetCounters(-2147483647 - 1, 2147483647, 0, 0, 0, 0);
  engine::Json ack = nettest::AckReply();
  ack.Set("ScoreSpent", "2147483647");
  ack.Set("ScoreGot", "-2147483648");
  Script("103", nettest::Json(ack));
  SubmitAndSettle();
  EXPECT_EQ(Constant::m_ScoreSpent, -2147483647 - 1);
  EXPECT_EQ(Constant::m_ScoreGot, 2147483647);
}

// What is gained while a submission is on its way stays counted for the next one.
TEST_F(Submission, CountsMadeWhileASubmissionIsInFlightAreKept) {
  SetCounters(0, 800, 0, 0, 0, 0);
  engine::Json ack = nettest::AckReply();
  ack.Set("ScoreGot", "800");
  testsupport::ScriptedReply slow = nettest::Json(ack);
  slow.delay_seconds = 0.3;
  Script("103", slow);
  Gui().submitCurrentScore(true, 0);
  // Added after the body was built with 800 and before any frame could handle the answer. The
  // total of 1000 less the accepted 800 leaves 200; clearing the counter instead would lose them.
  Constant::m_ScoreGot += 200;
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Constant::m_ScoreGot, 200);
}

// A failed or refused submission changes nothing: its counts go again, grown, with the next one.
TEST_F(Submission, CountsAreNeverLostOrCountedTwice) {
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // The body is a complete acknowledgement with code 0, so the status alone must keep it from
  // being applied.
  testsupport::ScriptedReply server_error = nettest::Json(nettest::AckReply());
  server_error.status = 500;
  engine::Json refused = nettest::AckReply(5);
  struct Case {
    const char* what;
    testsupport::ScriptedReply reply;
  };
  const Case cases[] = {
      {"dropped", dropped},
      {"HTTP 500", server_error},
      {"code without a rule", nettest::Json(refused)},
  };
  // The three failures send 200, 210 and 220 in turn, each leaving the counter as it was before
  // the test adds 10. The accepted submission then sends 230 once and brings it to 0.
  SetCounters(100, 200, 3, 1, 1, 50);
  int got = 200;
  for (const Case& c : cases) {
    Script("103", c.reply);
    SubmitAndSettle();
    EXPECT_EQ(Constant::m_ScoreGot, got) << c.what;
    EXPECT_TRUE(shown.empty()) << c.what;
    got += 10;
    Constant::m_ScoreGot = got;
  }
  const engine::Json last = Data(server.receivedFor("103").back());
  // The loop added 10 after its last submission, so the last body received holds 220 while the
  // counter is at 230.
  EXPECT_EQ(last.GetText("ScoreGot"), std::to_string(got - 10));

  engine::Json ack = nettest::AckReply();
  ack.Set("ScoreGot", std::to_string(got));
  ack.Set("ScoreSpent", "100");
  Script("103", nettest::Json(ack));
  SubmitAndSettle();
  EXPECT_EQ(Data(server.receivedFor("103").back()).GetText("ScoreGot"), std::to_string(got));
  EXPECT_EQ(Constant::m_ScoreGot, 0);
  EXPECT_EQ(Constant::m_ScoreSpent, 0);
}

TEST_F(Submission, AMalformedAcknowledgementShowsNothingAndChangesNothing) {
  // These two build an otherwise complete acknowledgement with one member spoiled or removed, so
  // each row fails for one reason.
  auto with = [](const char* key, const char* value) {
    engine::Json reply = nettest::AckReply();
    reply.Set(key, value);
    return reply.Dump();
  };
  auto without = [](const char* key) {
    engine::Json reply = nettest::AckReply();
    reply.Remove(key);
    return reply.Dump();
  };
  // An answer is applied whole or not at all. Score is required although its value is not used,
  // numbers must be whole and fit 32 bits, and a refusal with code 5 is still checked for missing
  // keys.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "Internal error"},
      {"empty", ""},
      {"no ResponseCode", without("ResponseCode")},
      {"Bullet missing", without("Bullet")},
      {"Score missing", without("Score")},
      {"ScoreGot with a fraction", with("ScoreGot", "1.5")},
      {"ScoreSpent beyond int32", with("ScoreSpent", "99999999999")},
      {"Ratio as text", with("Ratio", "high")},
      {"refused with a key missing", [] {
         engine::Json reply = nettest::AckReply(5);
         reply.Remove("TaskID");
         return reply.Dump();
       }()},
  };
  SetCounters(100, 200, 3, 1, 1, 50);
  // Taken before the loop, so a ratio applied from any one row would show there and in the rows
  // after it.
  const int ratio_before = Constant::Ratio;
  for (const auto& [what, body] : cases) {
    Script("103", nettest::Body(body));
    // Cleared for each row, so that a message is blamed on the row that caused it.
    shown.clear();
    SubmitAndSettle();
    // No message in the middle of play: the cannon keeps firing.
    EXPECT_TRUE(shown.empty()) << what;
    EXPECT_EQ(GuiController::m_MessageCurrent, 0) << what;
    EXPECT_EQ(Counters(), (std::vector<int>{100, 200, 3, 1, 1, 50})) << what;
    EXPECT_EQ(Constant::Ratio, ratio_before) << what;
    EXPECT_EQ(PlayerController::getPlayerScore(), 1000) << what;
  }
  // Over a running balance operation the message of that operation stays.
  Script("103", nettest::Body("not json"));
  // Sent before the transfer is marked, since a running operation would refuse it; the answer then
  // arrives in the middle of that operation.
  Gui().submitCurrentScore(true, 0);
  GuiController::m_MessageCurrent = GuiController::m_MessageTransferCoin;
  shown.clear();
  // One request for each row above plus this last one.
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == cases.size() + 1; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
}

TEST_F(Submission, CommonCodesShowTheirMessages) {
  struct Case {
    int code;
    int type;
    std::string text;
  };
  // Each code has its own message type. The text for 3000 is the Message member of the answer,
  // while 1000 and 2000 show texts of their own and ignore it.
  const Case cases[] = {
      {1000, 8, ServerReply::kNewVersionText},
      {2000, 2, "Tài khoản của bạn vừa mới được đăng nhập trên một thiết bị khác."},
      {3000, 6, "Máy chủ tạm dừng"},
  };
  SetCounters(100, 200, 3, 1, 1, 50);
  for (const Case& c : cases) {
    // Holds nothing but code and message, so these codes must be handled before the other members
    // are required.
    engine::Json reply;
    reply.Set("ResponseCode", std::to_string(c.code));
    reply.Set("Message", "Máy chủ tạm dừng");
    Script("103", nettest::Json(reply));
    shown.clear();
    SubmitAndSettle();
    ASSERT_EQ(shown.size(), 1u) << c.code;
    EXPECT_EQ(shown.back().type, c.type);
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_EQ(GuiController::m_MessageCurrent, c.type);
    // Back to no message, so each row starts from the same state and the check of its type cannot
    // pass on the previous one.
    GuiController::m_MessageCurrent = 0;
  }
  EXPECT_EQ(Counters(), (std::vector<int>{100, 200, 3, 1, 1, 50}));
}

TEST_F(Submission, ADemoAccountTakesItsBalanceFromCode2) {
  // Code 2 replaces the balance for this account type; the last part of the test sends the same
  // code to a user account, where it is ignored.
  Constant::m_UserType = "demo";
  engine::Json reply = nettest::AckReply(2);
  reply.Set("Score", "5000");
  Script("103", nettest::Json(reply));
  // Stored without a report, so the one 113 request awaited below can only come from the answer
  // setting the spins to 0.
  PlayerController::setPlayerSpin(3, false);
  SubmitAndSettle();
  // The new balance must reach three places: the stored score, the save point and the ledger entry
  // of the user's seat.
  EXPECT_EQ(PlayerController::getPlayerScore(), 5000);
  EXPECT_EQ(Constant::m_PlayerScoreSavePoint, 5000);
  EXPECT_EQ(Constant::GetScoreByShooter(PlayerController::m_posShooter), 5000);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("113").size() == 1; }));
  EXPECT_EQ(Data(server.receivedFor("113").at(0)).GetText("SpinCount"), "0");

  // The same code for a user account does nothing.
  Constant::m_UserType = "user";
  // A value other than 5000, so that applying it by mistake would be seen.
  reply.Set("Score", "7");
  Script("103", nettest::Json(reply));
  SubmitAndSettle();
  EXPECT_EQ(PlayerController::getPlayerScore(), 5000);
}

}  // namespace

namespace {

// The cannon's shots reach the server through the ledger: the first shot after the interval is
// submitted, and the acknowledgement takes off exactly what it accepted while play goes on.
class SubmissionWhilePlaying : public nettest::NetFixture {};

TEST_F(SubmissionWhilePlaying, ShotsAreSubmittedAfterTheIntervalAndNeverCountedTwice) {
  // Scripted before loading, because the seat is drawn while the scene starts.
  engine.random().Script({0});  // first in the room: seat 0
  LoadGame();
  Constant::TimeSubmitSave = 30;
  Constant::TimeCheckNetwork = 100000;
  GameUpdate::m_lasTimeSubmit = 0;
  // Large enough that the shots cannot empty the balance, which would submit by itself; setting it
  // this way asks for no submission.
  Constant::SetScoreUser(100000);
  // The server accepts every shot that the submission reports, a little later.
  server.Handle("103", [](const testsupport::ReceivedRequest& request) {
    // The answer is built from the request that came in, which a fixed reply set with Script could
    // not do. Data is static, so the handler captures nothing of the fixture.
    const engine::Json data = NetFixture::Data(request);
    engine::Json ack = nettest::AckReply();
    ack.Set("ScoreSpent", data.GetText("ScoreSpent"));
    ack.Set("Bullet", data.GetText("Bullet"));
    // Nothing else is accepted, so just the cost and number of the shots are taken off.
    ack.Set("ScoreGot", "0");
    ack.Set("ScoreGotFish", "0");
    ack.Set("ForceDied", "0");
    ack.Set("ForceAlive", "0");
    testsupport::ScriptedReply reply = nettest::Json(ack);
    reply.delay_seconds = 0.3;
    return reply;
  });

  // The pointer stays down, so the cannon keeps firing through the frames below until it is
  // released.
  engine.input().PointerDown(engine::Input::kMouse, {480.0f, 400.0f});
  engine.StepFrames(60);
  ASSERT_GT(Constant::m_Bullet, 0) << "the cannon fires";
  EXPECT_EQ(GuiController::submissionsSent, 0) << "inside the interval";
  // One long frame carries the clock past the interval, so the next shot in the frames after it is
  // the one that submits.
  engine.Step(31.0f);
  engine.StepFrames(30);
  ASSERT_EQ(GuiController::submissionsSent, 1);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));
  // Firing stops after the request has arrived, so the counters are still when they are read and
  // their later drop is due to the answer alone.
  engine.input().PointerUp(engine::Input::kMouse, {480.0f, 400.0f});
  engine.Step();
  // Must be read before the delayed answer is handled; the difference to the sent amounts is what
  // was fired in the meantime.
  const std::int32_t spent_before_ack = Constant::m_ScoreSpent;
  const std::int32_t bullets_before_ack = Constant::m_Bullet;
  ASSERT_TRUE(Settle());

  const engine::Json sent = Data(server.receivedFor("103").at(0));
  // A missing or unreadable number becomes -1, which the check for more than 0 then rejects.
  const std::int32_t sent_spent = engine::Json::ParseInt32(sent.GetText("ScoreSpent")).value_or(-1);
  const std::int32_t sent_bullets = engine::Json::ParseInt32(sent.GetText("Bullet")).value_or(-1);
  EXPECT_GT(sent_spent, 0);
  EXPECT_GE(spent_before_ack, sent_spent) << "shots after the submission were counted on";
  // If 300 had been sent and 340 counted by now, 40 would have to remain for the next submission.
  EXPECT_EQ(Constant::m_ScoreSpent, spent_before_ack - sent_spent);
  EXPECT_EQ(Constant::m_Bullet, bullets_before_ack - sent_bullets);
  EXPECT_EQ(GuiController::submissionsSent, 1) << "no second submission inside the next interval";
}

}  // namespace

namespace {

// A bullet that hits a fish and is the user's last one in flight while the balance is zero sends a
// submission at once, inside the interval; a bullet of another seat, one of several of the user's
// still flying, or a balance left sends none. In the play scene against the loopback server.
class LastBullet : public nettest::NetFixture {
 protected:
  // A started fish of type 2 with one hit point at the middle of the sea.
  FishController& StartedFish() {
    FishController& fish = fishworld::MakeFish(engine, 2);
    engine.Step();
    fish.body.hp = 1;
    fish.body.score = 1;
    return fish;
  }
};

TEST_F(LastBullet, TheUsersLastBulletAtAZeroScoreSubmitsAtOnce) {
  struct Case {
    int seat;
    int score;
    int flyingBefore;  // the user's bullets listed before the hit, the hitting one included
    bool submits;
  };
  // At balance 0 a hit by the user's bullet submits with one or two of the user's bullets listed,
  // the hitting one included, but not with three. A balance of 5 or a bullet of seat 1 sends
  // nothing.
  const Case cases[] = {{0, 0, 1, true}, {0, 0, 2, true}, {0, 0, 3, false}, {0, 5, 1, false}, {1, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seat) + " " + std::to_string(c.score) + " " + std::to_string(c.flyingBefore));
    // Every row gets a new world, but the server and its list of requests live on through the
    // whole test, so arrivals are counted from a starting number.
    FreshWorld();
    PlayerController::setPlayerScore(10);  // the user came in with points and spent them
    engine.random().Script({0});           // first in the room: seat 0
    LoadGame();
    ASSERT_EQ(PlayerController::m_posShooter, 0);
    Constant::TimeCheckNetwork = 100000;  // no probe in the way
    ASSERT_TRUE(Settle());
    // With the interval just begun, a submission in this row can only come from the hit.
    GameUpdate::m_lasTimeSubmit = engine.time().FrameClockMs();  // just submitted: the interval runs
    // Set after loading, so the user enters with points and has an empty balance only by the time
    // of the hit.
    PlayerController::setPlayerScore(c.score);
    FishController& fish = StartedFish();
    const std::size_t before = server.receivedFor("103").size();
    const std::int64_t sent = GuiController::submissionsSent;
    BulletController& bullet = fishworld::MakeBullet(engine, c.seat, 0, {});
    // Starts at 1 because the hitting bullet is already listed; the others are placed away from
    // it.
    for (int i = 1; i < c.flyingBefore; ++i) fishworld::MakeBullet(engine, c.seat, 0, {9.0f, 9.0f, 0.0f});
    // The contact is reported by hand, so the outcome does not depend on the bullet's flight or on
    // the physics.
    HitResolution::OnFishContact(fish, *bullet.gameObject().GetComponent<engine::Collider2D>());
    EXPECT_EQ(GuiController::submissionsSent, sent + (c.submits ? 1 : 0));
    if (c.submits) {
      ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == before + 1; }));
      EXPECT_EQ(Data(server.receivedFor("103").back()).GetText("currentScore"), "0");
    } else {
      // Gives a wrongly sent submission time to arrive before the count is compared.
      ASSERT_TRUE(Settle());
      EXPECT_EQ(server.receivedFor("103").size(), before);
    }
  }
}

}  // namespace
