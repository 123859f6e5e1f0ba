// The network probe (request 104), the replies 108 and 109, and the tracking requests 111 to 113.

#include <gtest/gtest.h>

#include <string>

#include "net/server_reply.h"
#include "screens/auto_fade.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

// Runs the play scene against the loopback server and checks the probe, two replies handed
// straight to the client, and the three tracking reports. The Probe fixture sets a 20 s interval
// counted from 0, so a test can jump the frame clock over the limit or force a probe with
// CheckNetwork(true). The Tracking fixture fills in the score, account and login ID that the
// reports copy. Requests travel in real time while frames are stepped, so the tests first wait
// with StepUntil for a request to arrive, or with Settle for its answer, and then check the shared
// statics.
const std::string kNetworkError = "Không thể kết nối đến máy chủ.\nXin vui lòng kiểm tra đường truyền và thử lại.";

class Probe : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    // The scene is loaded first and the probe's interval and last time are written over it, so the
    // count starts at 0 whatever loading and its first frame left there.
    LoadGame();
    Constant::TimeCheckNetwork = 20;
    GameUpdate::m_lastTimeCheckConnect = 0;
  }
  // Moves the frame clock to just past `seconds` in one frame (a float step is not exact).
  void ClockTo(double seconds) { engine.Step(static_cast<float>(seconds - engine.time().frameClock() + 1e-4)); }
  // Counts requests the server has received, not those the client has started, so a test has to
  // step frames before it trusts the number.
  std::size_t Probes() const { return server.receivedFor("104").size(); }
  // Replaces the "ok" that the fixture scripted for 104; it holds for every later probe until the
  // id is scripted again.
  void FailProbes() {
    testsupport::ScriptedReply dropped;
    dropped.drop = true;
    Script("104", dropped);
  }
};

TEST_F(Probe, TheFrameLoopProbesOnceAnIntervalHasPassed) {
  // Elapsed time counts in whole seconds: 20.5 s is still 20 and not more than 20, while 21 s is.
  // The probe at 21 s stamps 21000 ms, so 30 s (9 s later) sends nothing and 42 s (21 s later)
  // sends the second one.
  ClockTo(20.0);
  ClockTo(20.5);
  EXPECT_EQ(GameUpdate::m_lastTimeCheckConnect, 0) << "20 s is not more than the interval";
  ClockTo(21.0);
  EXPECT_EQ(GameUpdate::m_lastTimeCheckConnect, 21000);
  ClockTo(30.0);
  ClockTo(42.0);
  ASSERT_TRUE(StepUntil([&] { return Probes() == 2; }));
  const testsupport::ReceivedRequest probe = server.receivedFor("104").at(0);
  EXPECT_EQ(probe.method, "GET");
  EXPECT_EQ(probe.path, "/probe");
  EXPECT_EQ(probe.query, "RequestID=104");
  // The probe carries no session cookie.
  EXPECT_EQ(probe.header("Cookie"), "");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(GameUpdate::m_NetworkConnection);
  EXPECT_TRUE(shown.empty());
}

// A failed probe tells the user once and stops the play until the next login.
TEST_F(Probe, AFailedProbeMarksTheNetworkLostOnce) {
  FailProbes();
  // The clock is still near 0, well inside the 20 s interval, so this call has to probe without
  // waiting for it.
  Gui().CheckNetwork(true);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(GameUpdate::m_NetworkConnection);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, 1);
  EXPECT_EQ(shown[0].text, kNetworkError);
  EXPECT_EQ(GuiController::m_MessageCurrent, 1);

  // The message list is not cleared in between, so a size of 1 below means the first message is
  // still the only one.
  Gui().CheckNetwork(true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shown.size(), 1u) << "later failures stay silent";

  Script("104", nettest::Body("ok"));
  Gui().CheckNetwork(true);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(GameUpdate::m_NetworkConnection) << "only a login marks it reachable again";
}

TEST_F(Probe, AnErrorStatusOrARefusedPortIsAFailedProbe) {
  for (int i = 0; i < 2; ++i) {
    // A good probe does not set this flag back, so without the reset the second round would find
    // it false from the first and prove nothing.
    GameUpdate::m_NetworkConnection = true;
    if (i == 0) {
      testsupport::ScriptedReply bad_gateway;
      bad_gateway.status = 502;
      Script("104", bad_gateway);
    } else {
      // Nothing is expected to listen on this port, so the connection itself fails; SetUp writes
      // the URL afresh for the next test.
      GuiController::probeURL = "http://127.0.0.1:1/probe";
    }
    Gui().CheckNetwork(true);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(GameUpdate::m_NetworkConnection) << i;
  }
}

TEST_F(Probe, DebugModeSendsNoProbeButTheClockMovesOn) {
  Constant::isDebugMode = true;
  ClockTo(25.0);
  // 25 s is past the interval, so the stamp moves although debug mode holds the request back.
  EXPECT_EQ(GameUpdate::m_lastTimeCheckConnect, 25000);
  Gui().CheckNetwork(true);
  ASSERT_TRUE(Settle());
  // Checked after Settle, so a probe that had been sent would already be counted.
  EXPECT_EQ(Probes(), 0u);
}

TEST_F(Probe, TheProbeWritesNoDiagnosticLine) {
  // Both switches are turned on and the capture opened before the probe, so silence cannot come
  // from logging being off.
  Constant::isEnableLog = true;
  engine::Log::SetDiagnosticsEnabled(true);
  engine::LogCapture log;
  FailProbes();
  Gui().CheckNetwork(true);
  ASSERT_TRUE(Settle());
  // Proves that a probe ran and failed; otherwise the missing lines below would mean nothing.
  ASSERT_FALSE(GameUpdate::m_NetworkConnection);
  EXPECT_FALSE(log.contains("requestID: 104")) << log.text();
  EXPECT_FALSE(log.contains("onReceivedResponse")) << log.text();
}

// The replies 108 and 109 are handled although nothing sends them.
TEST_F(Probe, RatioUpdateAndAuthorisationReplies) {
  Constant::Ratio = 10;
  struct Case {
    int id;
    std::string reply;
    bool is_error;
    int ratio_after;
    int fades_after;  // 1: the fade back to the main menu runs
    const char* message;  // nullptr: none
  };
  // The rows build on each other: the first moves the ratio from 10 to 44, and the later 108 rows
  // each carry a different ratio, so one wrongly applied would show. The fifth lacks Score and is
  // treated as a server error although its code is 0. The row that starts the fade comes last,
  // because a running fade would spoil the check of the rows after it.
  const Case cases[] = {
      {108, "{\"ResponseCode\":\"0\",\"Score\":\"1\",\"Ratio\":\"44\"}", false, 44, 0, nullptr},
      {108, "{\"ResponseCode\":\"0\",\"Score\":\"1\",\"Ratio\":\"55\"}", true, 44, 0, nullptr},
      {108, "{\"ResponseCode\":\"3\",\"Score\":\"1\",\"Ratio\":\"66\"}", false, 44, 0, nullptr},
      {108, "{\"ResponseCode\":\"1000\"}", false, 44, 0, ServerReply::kNewVersionText},
      {108, "{\"ResponseCode\":\"0\",\"Ratio\":\"77\"}", false, 44, 0, "Server đang bị lỗi"},
      {109, "{\"ResponseCode\":\"0\"}", false, 44, 0, nullptr},
      {109, "{\"ResponseCode\":\"1\"}", true, 44, 0, nullptr},
      {109, "{\"ResponseCode\":\"1\"}", false, 44, 1, nullptr},
  };
  for (const Case& c : cases) {
    shown.clear();
    // Handed directly to the reply handler, as no request brings these ids back.
    DataService::onReceivedResponse(engine, c.id, c.is_error, c.reply);
    EXPECT_EQ(Constant::Ratio, c.ratio_after) << c.reply;
    EXPECT_EQ(AutoFade::Fading(engine), c.fades_after == 1) << c.reply;
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u) << c.reply;
      EXPECT_EQ(shown[0].type, 0);
      // A prefix match, so a row can give just the beginning of a longer message.
      EXPECT_EQ(shown[0].text.rfind(c.message, 0), 0u) << shown[0].text;
    } else {
      EXPECT_TRUE(shown.empty()) << c.reply;
    }
  }
}

class Tracking : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    // Set before the scene loads, so the play starts with this balance and the reports below carry
    // 4321.
    PlayerController::setPlayerScore(4321);
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    SessionStore::SetLoginID(987654, "player1");
  }
};

TEST_F(Tracking, EachReportHasItsMembersInOrder) {
  // Each report is awaited before the next is sent, so every id has exactly one request when the
  // bodies are compared.
  Gui().onTrackingCardCharge("VMS", 10000, "00", "00|12345|a@b", 1000);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("111").size() == 1; }));
  Gui().onTrackingLevelUp(800, 2);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("112").size() == 1; }));
  Gui().onSubmitSpinCount(7);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("113").size() == 1; }));
  struct Expected {
    const char* id;
    const char* method;
    const char* data;
  };
  // The bodies are compared as text, so member order and type both count: SessionID is a bare
  // number, ErrorCode "00" a string. The balance is called currentScore in 111 but ScoreCurrent in
  // 112 and 113.
  const Expected expected[] = {
      {"111", "\"m8\"",
       "{\"UserName\":\"player1\",\"currentScore\":4321,\"SessionID\":987654,\"CardType\":\"VMS\","
       "\"CardAmount\":10000,\"ErrorCode\":\"00\",\"LogInfo\":\"00|12345|a@b\",\"gotScore\":1000}"},
      {"112", "\"m9\"",
       "{\"UserName\":\"player1\",\"ScoreCurrent\":4321,\"SessionID\":987654,\"ScoreBonus\":800,"
       "\"LevelCurrent\":2,\"UserType\":\"user\"}"},
      {"113", "\"m10\"",
       "{\"UserName\":\"player1\",\"ScoreCurrent\":4321,\"SessionID\":987654,\"SpinCount\":7,"
       "\"UserType\":\"user\"}"},
  };
  for (const Expected& e : expected) {
    const testsupport::ReceivedRequest r = server.receivedFor(e.id).at(0);
    EXPECT_EQ(Envelope(r).GetJsonText("method"), e.method) << e.id;
    EXPECT_EQ(Data(r).Dump(), e.data) << e.id;
  }
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(shown.empty()) << "the reports expect no answer";
}

TEST_F(Tracking, ALevelUpOfAUserReportsItself) {
  // Level progress starts 10 short of the total for level 1, and the shot below, which costs 10,
  // closes the gap. The report then gives the bonus of level 1 together with the new level 2.
  Constant::m_ScoreLevelCurrent = Constant::GetScoreAllLevel(1) - 10;
  Constant::m_LevelUpBonus = 800;
  const std::int32_t bonus = Constant::GetScoreBonus(1);
  Constant::ChangeScoreByShooter(PlayerController::m_posShooter, -10, Constant::ShootBullet);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("112").size() == 1; }));
  const engine::Json data = Data(server.receivedFor("112").at(0));
  EXPECT_EQ(data.GetText("ScoreBonus"), std::to_string(bonus));
  EXPECT_EQ(data.GetText("LevelCurrent"), "2");
}

TEST_F(Tracking, StoringTheSpinCountReportsItUnlessAskedNotTo) {
  // The false keeps this one silent; if it were ignored, the count below would be 2.
  PlayerController::setPlayerSpin(4, false);
  PlayerController::setPlayerSpin(9);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("113").size() == 1; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.receivedFor("113").size(), 1u);
  EXPECT_EQ(Data(server.receivedFor("113").at(0)).GetText("SpinCount"), "9");
}

// Debug mode gives a user at a bottom seat nothing and five spins as the cannon takes the seat,
// and the five reach the server.
TEST_F(Tracking, DebugModeAtABottomSeatReportsTheFiveSpinsItGives) {
  // Loading the scene in SetUp must have reported no spins, so the single report found later
  // belongs to the second load.
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(server.receivedFor("113").empty());
  Constant::isDebugMode = true;
  // A balance other than 0, so that its loss is visible when the cannon takes the seat.
  PlayerController::setPlayerScore(900);
  engine.random().Script({1, 7});  // not first in the room, seat 1
  LoadGame();
  ASSERT_EQ(PlayerController::m_posShooter, 1);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("113").size() == 1; }));
  ASSERT_TRUE(Settle());
  ASSERT_EQ(server.receivedFor("113").size(), 1u);
  const engine::Json data = Data(server.receivedFor("113").at(0));
  EXPECT_EQ(data.GetText("SpinCount"), "5");
  // The report already carries the emptied balance, so the score is cleared before the spins are
  // reported.
  EXPECT_EQ(data.GetText("ScoreCurrent"), "0");
  EXPECT_EQ(PlayerController::getPlayerScore(), 0);
}

}  // namespace
