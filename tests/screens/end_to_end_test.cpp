// The main road through the screens against the loopback game server: the main menu, a login (an
// account, a guest, a new account), the play scene with the balance on the user's seat, play, the
// back key's type-9 question confirmed, the score submitted and the main menu again; and a wrong
// password, which stays in the menu with its notice.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include <unistd.h>

#include "net/login_load.h"
#include "tests/screens/menu_fixture.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kSeatBlocks[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
constexpr std::uint32_t kPlaySeed = 42;

class EndToEnd : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Script("103", nettest::Json(nettest::AckReply()));
  }

  // The server answers the next login with a guest of this device holding `score`.
  void ScriptGuestLogin(const char* score) {
    engine::Json reply = nettest::LoginReply();
    reply.Set("UserType", "demo");
    reply.Set("UserName", nettest::kDeviceID);
    reply.Set("Score", score);
    Script("102", nettest::Json(reply));
  }

  // From the play scene's start to the main menu again; `balance` is the balance of the login.
  void PlayAndLeave(int balance) {
    ASSERT_TRUE(InScene("game")) << "the login did not reach the play scene";
    // How many menu frames passed while the reply was on its way depends on the machine's load;
    // the play from here on runs from a seed of its own, so every run plays the same game.
    engine.random().Seed(kPlaySeed);
    engine.StepFrames(2);
    EXPECT_EQ(PlayerController::getPlayerScore(), balance);
    const int seat = PlayerController::m_posShooter;
    ASSERT_TRUE(seat == 0 || seat == 1) << seat;
    const std::string seatText = TextAt(std::string(kSeatBlocks[seat]) + "/gunBar/txtScore");
    EXPECT_EQ(Digits(seatText), std::to_string(balance)) << "the seat shows \"" << seatText << "\"";

    // Two seconds of fire above the middle of the sea.
    engine.input().PointerDown(engine::Input::kMouse, {480.0f, 330.0f});
    engine.StepFrames(120);
    engine.input().PointerUp(engine::Input::kMouse, {480.0f, 330.0f});
    engine.Step();
    EXPECT_GT(Constant::m_BulletCount, 0) << "no shot was fired";  // kills may pay the balance back
    // The bullets still flying and the rolling scores still turning pay before the back key, so
    // the submission made on leaving carries the whole balance.
    engine.StepFrames(4 * 60);

    const std::size_t submittedBefore = server.receivedFor("103").size();
    engine.input().PressKey(engine::Key::Escape);
    engine.Step();
    engine.input().ReleaseKey(engine::Key::Escape);
    engine.Step();
    ASSERT_EQ(GuiController::m_MessageCurrent, GuiController::m_MessageReturnToMM);
    EXPECT_TRUE(Active("PanelThongBao")) << "the type-9 question is not on screen";
    ASSERT_TRUE(Click("onClickMessageOK"));
    ASSERT_TRUE(InScene("MainMenu")) << "confirming the question did not lead to the main menu";
    ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() > submittedBefore; }));
    const engine::Json sent = Data(server.receivedFor("103").back());
    EXPECT_EQ(sent.GetText("currentScore"), std::to_string(PlayerController::getPlayerScore()));
    EXPECT_GE(GuiController::submissionsSent, 1);
  }
};

TEST_F(EndToEnd, AnAccountLogsInPlaysAndReturnsToTheMenuWithTheScoreSubmitted) {
  Script("102", nettest::Json(nettest::LoginReply()));
  LoadMenu();
  ASSERT_TRUE(Type("inputUserLogin", "Player1"));
  ASSERT_TRUE(Type("inputPassLogin", "secret7"));
  ASSERT_TRUE(Click("onClickMainMenuLogin"));
  EXPECT_TRUE(Active("PanelLoading"));
  ASSERT_NO_FATAL_FAILURE(PlayAndLeave(150000));

  const engine::Json login = Data(server.receivedFor("102").at(0));
  EXPECT_EQ(login.GetText("UserName"), "player1");
  EXPECT_EQ(login.GetText("Pass"), "secret7");
  EXPECT_EQ(login.GetText("UserType"), "user");
  // Back in the menu, the login page offers the account that last logged in.
  engine.StepFrames(2);
  EXPECT_TRUE(Active("PanelLogin"));
  EXPECT_EQ(FieldText("inputUserLogin"), "player1");
}

TEST_F(EndToEnd, AGuestPlaysAndReturnsToTheMenu) {
  ScriptGuestLogin("20000");
  LoadMenu();
  ASSERT_TRUE(Click("onBubble_ChoiNgay"));
  ASSERT_NO_FATAL_FAILURE(PlayAndLeave(20000));
  EXPECT_EQ(Constant::m_UserType, "demo");

  const engine::Json login = Data(server.receivedFor("102").at(0));
  EXPECT_EQ(login.GetText("UserName"), nettest::kDeviceID);
  EXPECT_EQ(login.GetText("Pass"), nettest::kGuestPassword);
  EXPECT_EQ(login.GetText("UserType"), "demo");
  EXPECT_EQ(login.GetText("TelNumber"), "0000000000");
}

TEST_F(EndToEnd, AGuestsPlayIsSubmittedOnScheduleAndOnTheEndKeyAndTheServerAgrees) {
  ScriptGuestLogin("20000");
  // The server keeps the balance that each submission reports and accepts its counts.
  std::mutex mutex;
  std::string server_balance;
  server.Handle("103", [&](const testsupport::ReceivedRequest& request) {
    const engine::Json data = Data(request);
    {
      std::lock_guard<std::mutex> lock(mutex);
      server_balance = data.GetText("currentScore");
    }
    engine::Json ack = nettest::AckReply();
    for (const char* count : {"ScoreSpent", "Bullet", "ScoreGot", "ScoreGotFish", "ForceDied", "ForceAlive"}) {
      ack.Set(count, data.GetText(count));
    }
    return nettest::Json(ack);
  });
  LoadMenu();
  ASSERT_TRUE(Click("onBubble_ChoiNgay"));
  ASSERT_TRUE(InScene("game"));
  engine.StepFrames(2);
  Constant::TimeSubmitSave = 30;
  Constant::TimeCheckNetwork = 100000;

  // Forty seconds of fire: the first shot after the interval is submitted without being asked.
  engine.input().PointerDown(engine::Input::kMouse, {480.0f, 330.0f});
  engine.StepFrames(40 * 60);
  engine.input().PointerUp(engine::Input::kMouse, {480.0f, 330.0f});
  // The bullets still flying and the rolling scores still turning pay before the End key.
  engine.StepFrames(4 * 60);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() >= 1; }));
  const std::size_t on_schedule = server.receivedFor("103").size();

  engine.input().PressKey(engine::Key::End);
  engine.Step();
  engine.input().ReleaseKey(engine::Key::End);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == on_schedule + 1; }));
  engine.StepFrames(30);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(server_balance, std::to_string(PlayerController::getPlayerScore()));
  EXPECT_GT(Constant::m_BulletCount, 0) << "no shot was fired";
}

// The seat is drawn at the play's start, after the interface has come up: whichever bottom seat
// the user takes, and whichever it held on the visit before, only its plaque shows the balance.
TEST_F(EndToEnd, AfterAGuestLoginOnlyTheUsersSeatShowsTheBalance) {
  ScriptGuestLogin("98765");
  bool movedRight = false;  // a visit on seat 1 after one on seat 0 (or the first visit)
  bool movedLeft = false;   // a visit on seat 0 after one on seat 1
  for (std::uint32_t visit = 1; visit <= 16 && !(movedRight && movedLeft); ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    const int before = PlayerController::m_posShooter;
    LoadMenu();
    engine.random().Seed(visit);
    ASSERT_TRUE(Click("onBubble_ChoiNgay"));
    ASSERT_TRUE(InScene("game"));
    engine.StepFrames(2);
    const int seat = PlayerController::m_posShooter;
    ASSERT_TRUE(seat == 0 || seat == 1) << seat;
    movedRight = movedRight || (before == 0 && seat == 1);
    movedLeft = movedLeft || (before == 1 && seat == 0);
    for (int block = 0; block < 4; ++block) {
      SCOPED_TRACE(kSeatBlocks[block]);
      const std::string shown = Digits(TextAt(std::string(kSeatBlocks[block]) + "/gunBar/txtScore"));
      if (block == seat) {
        EXPECT_EQ(shown, "98765");
      } else {
        EXPECT_NE(shown, "98765") << "another seat shows the user's balance";
      }
    }
  }
  EXPECT_TRUE(movedRight && movedLeft) << "the visits did not take both bottom seats in turn";
}

TEST_F(EndToEnd, ANewAccountIsMadeFromTheMenuAndPlays) {
  engine::Json reply = nettest::LoginReply();
  reply.Set("UserName", "newfish1");
  reply.Set("Score", "5000");
  Script("101", nettest::Json(reply));
  LoadMenu();
  engine.StepFrames(30);  // the login page has slid in
  ASSERT_TRUE(Click("onBubble_TaoMoi"));
  engine.StepFrames(30);
  ASSERT_TRUE(Type("inputUser", "newfish1"));
  ASSERT_TRUE(Type("inputPass", "pw12"));
  ASSERT_TRUE(Type("inputTel", "0909123456"));
  ASSERT_TRUE(Click("onClickMainMenuNewAccountOK"));
  ASSERT_NO_FATAL_FAILURE(PlayAndLeave(5000));

  const engine::Json made = Data(server.receivedFor("101").at(0));
  EXPECT_EQ(made.GetText("UserName"), "newfish1");
  EXPECT_EQ(made.GetText("Pass"), "pw12");
  EXPECT_EQ(made.GetText("TelNumber"), "0909123456");
  EXPECT_EQ(made.GetText("UserType"), "user");
}

TEST_F(EndToEnd, AWrongPasswordStaysInTheMenuWithTheNotice) {
  Script("102", nettest::Json(nettest::LoginReply(2)));
  LoadMenu();
  ASSERT_TRUE(Type("inputUserLogin", "player1"));
  ASSERT_TRUE(Type("inputPassLogin", "wrong"));
  ASSERT_TRUE(Click("onClickMainMenuLogin"));
  ASSERT_TRUE(StepUntil([&] { return Active("PanelThongBao"); })) << "no notice came";
  EXPECT_EQ(TextAt("PanelThongBao/Panel/Text"), LoginLoad::kWrongLoginText);
  EXPECT_FALSE(Active("PanelLoading"));
  EXPECT_EQ(GuiController::lastMessage().text, LoginLoad::kWrongLoginText);
  engine.StepFrames(30);
  EXPECT_EQ(engine.activeScene().name(), "MainMenu");
  // The form keeps what was typed; the notice closes with its button.
  EXPECT_EQ(FieldText("inputPassLogin"), "wrong");
  ASSERT_TRUE(Click("onPanelThongBao_Close"));
  EXPECT_FALSE(Active("PanelThongBao"));
}

// The game binary run headless against the test server with a script of input; the summary is
// its last line, parsed.
struct BinaryRun {
  testsupport::GameRun game;
  std::optional<engine::Json> summary;
  std::string out;  // both streams, for failure messages
};

BinaryRun RunScript(const std::string& serverUrl, const std::string& script, int frames) {
  const testsupport::TempDir dir("menu-e2e");
  std::ofstream(dir / "config.json") << nettest::ConfigText(serverUrl);
  std::ofstream(dir / "run.script") << script;
  BinaryRun run;
  run.game = testsupport::RunGameBinary("--headless --frames " + std::to_string(frames) + " --data-dir " +
                                            (dir / "data").string() + " --config " + (dir / "config.json").string() +
                                            " --script " + (dir / "run.script").string(),
                                        dir / "err.txt");
  run.out = run.game.err + run.game.out;
  if (const std::size_t at = run.game.out.rfind("{\"frames\""); at != std::string::npos) {
    run.summary = engine::Json::Parse(run.game.out.substr(at));
  }
  return run;
}

// The binary itself, driven by a script: a wrong password ends in the menu with the notice in the
// summary line.
TEST_F(EndToEnd, TheBinaryRunsAScriptToTheWrongPasswordNotice) {
  Script("102", nettest::Json(nettest::LoginReply(2)));
  const BinaryRun run = RunScript(server.url(),
                                  "at 0.2 type inputUserLogin Player1\n"
                                  "at 0.3 type inputPassLogin wrong\n"
                                  "at 0.5 click onClickMainMenuLogin\n",
                                  30000);
  ASSERT_EQ(run.game.status, 0) << run.out;
  ASSERT_TRUE(run.summary) << run.out;
  EXPECT_EQ(run.summary->GetText("scene"), "MainMenu");
  EXPECT_EQ(run.summary->GetText("message_text"), LoginLoad::kWrongLoginText) << run.out;
  ASSERT_EQ(server.receivedFor("102").size(), 1u);
  EXPECT_EQ(Data(server.receivedFor("102")[0]).GetText("UserName"), "player1");
}

TEST_F(EndToEnd, TheBinaryRunsAScriptFromLoginThroughPlayBackToTheMenu) {
  Script("102", nettest::Json(nettest::LoginReply()));
  const BinaryRun run = RunScript(server.url(),
                                  "# an account logs in, plays for four seconds and leaves\n"
                                  "at 0.2 type inputUserLogin Player1\n"
                                  "at 0.3 type inputPassLogin secret7\n"
                                  "at 0.5 click onClickMainMenuLogin\n"
                                  "at 3.0 hold 480,330\n"
                                  "at 7.0 release\n"
                                  "at 8.0 key Escape\n"
                                  "at 9.0 click onClickMessageOK\n",
                                  900);
  ASSERT_EQ(run.game.status, 0) << run.out;
  ASSERT_TRUE(run.summary) << run.out;
  EXPECT_EQ(run.summary->GetText("scene"), "MainMenu") << run.out;
  EXPECT_EQ(run.summary->GetText("user_name"), "player1") << run.out;
  EXPECT_EQ(run.summary->GetText("message_type"), "9") << run.out;
  ASSERT_FALSE(server.receivedFor("103").empty()) << run.out;
  // The last submission, forced on leaving, carries the balance the summary ends with.
  const engine::Json last = Data(server.receivedFor("103").back());
  EXPECT_EQ(last.GetText("currentScore"), run.summary->GetText("balance")) << run.out;
  EXPECT_GT(std::stoi(run.summary->GetText("shots")), 0) << "no shot was fired";
}

}  // namespace
