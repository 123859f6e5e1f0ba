// Every way the game binary ends settles the play and sends its last score submission, against a
// development game server that keeps the balance each submission reports: the slot panel's quit
// question, SIGTERM on the window (under Xvfb), SIGINT on a headless run. The server's balance is
// then the summary's balance_end, which the next login shows; and a server that never answers
// holds the end up a few seconds at most.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/json.h"
#include "tests/net/net_fixture.h"
#include "tests/support/dev_game_server.h"
#include "tests/support/game_binary.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "tests/window/virtual_display.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ShippedSettings() { return ReadFile(std::filesystem::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json"); }

// The last summary line of a run's output, or nothing.
std::optional<nlohmann::json> Summary(const std::string& out) {
  const std::size_t start = out.rfind("{\"frames\"");
  if (start == std::string::npos) return std::nullopt;
  nlohmann::json summary = nlohmann::json::parse(out.substr(start), nullptr, false);
  if (!summary.is_object()) return std::nullopt;
  return summary;
}

// The balance a score submission reported.
std::string SubmittedScore(const testsupport::ReceivedRequest& request) {
  auto it = request.form.find("jsonString");
  if (it == request.form.end()) return "";
  std::optional<engine::Json> envelope = engine::Json::Parse(it->second);
  return envelope ? envelope->Get("data").GetText("currentScore") : "";
}

long long Number(const nlohmann::json& summary, const char* key) { return summary.at(key).get<long long>(); }

void ExpectTheSumHolds(const nlohmann::json& s) {
  EXPECT_EQ(Number(s, "balance_end"),
            Number(s, "balance_start") - Number(s, "spent") + Number(s, "won") + Number(s, "other"))
      << s.dump();
}

// A guest's play against the development game server: its settings, configuration, data folder
// and scripts in a temporary folder.
class QuitRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string settings = server.SettingsText(ShippedSettings());
    ASSERT_FALSE(settings.empty());
    std::ofstream(dir / "settings.json") << settings;
    std::ofstream(dir / "config.json") << server.ConfigText();
  }

  // The options of a run against the server with the script `name` holding `script`.
  std::string Args(const std::string& name, const std::string& script) {
    std::ofstream(dir / name) << script;
    return "--data-dir " + (dir / "data").string() + " --config " + (dir / "config.json").string() + " --settings " +
           (dir / "settings.json").string() + " --script " + (dir / name).string();
  }

  // The guest logs in again with the same data folder: the balance the play starts from.
  long long NextLoginBalance() {
    const testsupport::GameRun run =
        testsupport::RunGameBinary("--headless --frames 120 " + Args("again.script", "at 0.3 click onBubble_ChoiNgay\n"),
                                   dir / "again-err.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::optional<nlohmann::json> summary = Summary(run.out);
    if (!summary) {
      ADD_FAILURE() << run.out;
      return -1;
    }
    EXPECT_EQ(summary->at("scene"), "game");
    return Number(*summary, "balance_start");
  }

  // Waits up to a few seconds for the guest's login to have reached the server.
  bool LoggedIn() {
    return server.loopback().WaitForRequests(1, 10.0) && [&] {
      for (int i = 0; i < 500; ++i) {
        if (!server.loopback().receivedFor("102").empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return false;
    }();
  }

  // The run ended well, its summary adds up and the server keeps its end balance, which the next
  // login shows.
  void ExpectSettled(const testsupport::GameRun& run, long long startedAt) {
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::optional<nlohmann::json> summary = Summary(run.out);
    ASSERT_TRUE(summary) << run.out;
    ExpectTheSumHolds(*summary);
    EXPECT_EQ(Number(*summary, "balance_start"), startedAt);
    EXPECT_NE(Number(*summary, "balance_end"), startedAt) << "the play moved the balance";
    const std::string guest = summary->at("user_name").get<std::string>();
    EXPECT_EQ(server.Balance(guest), Number(*summary, "balance_end"));
    EXPECT_EQ(NextLoginBalance(), Number(*summary, "balance_end"));
  }

  testsupport::TempDir dir{"quit-run"};
  testsupport::DevGameServer server;
};

// A guest opens the slot panel, spins on every line and, while the reels still turn, answers OK to
// the panel's quit question.
TEST_F(QuitRun, TheSlotPanelsQuitQuestionSettlesTheSpinAtTheServer) {
  const testsupport::GameRun run = testsupport::RunGameBinary(
      "--headless --frames 3000 --seed 5 " + Args("quit.script",
                                                   "at 0.3 click onBubble_ChoiNgay\n"
                                                   "at 1.5 click onClickSlotGameOpen\n"
                                                   "at 1.8 click OnButtonMaxLine\n"
                                                   "at 2.0 click OnButtonBet\n"
                                                   "at 2.2 click OnButtonSpin\n"
                                                   "at 2.3 key Escape\n"
                                                   "at 2.5 click btnMessageOk\n"),
      dir / "err.txt");
  ASSERT_NO_FATAL_FAILURE(ExpectSettled(run, testsupport::DevGameServer::kStartBalance));
  const std::optional<nlohmann::json> summary = Summary(run.out);
  EXPECT_LT(Number(*summary, "frames"), 3000) << "the quit ended the run";
  EXPECT_TRUE(summary->at("other_by_kind").contains("slot"));
}

// The window, the cannon firing all along, ended by SIGTERM a few seconds into the play.
TEST_F(QuitRun, SigtermOnTheWindowSettlesThePlayAtTheServer) {
  if (windowtest::XvfbMissing()) GTEST_SKIP() << "Xvfb is not installed";
  windowtest::VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  testsupport::GameProcess game("--hold-fire 480,300 " + Args("window.script", "at 0.3 click onBubble_ChoiNgay\n"),
                                dir / "window");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(LoggedIn()) << game.Wait(0).err;
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_EQ(game.Wait(0).status, -2) << "the window still runs";
  game.Signal(SIGTERM);
  const testsupport::GameRun run = game.Wait(20.0);
  ASSERT_NO_FATAL_FAILURE(ExpectSettled(run, testsupport::DevGameServer::kStartBalance));
  EXPECT_GT(Number(*Summary(run.out), "shots"), 0);
}

// A headless run that follows the clock, the cannon firing all along, ended by SIGINT.
TEST_F(QuitRun, SigintOnAHeadlessRunSettlesThePlayAtTheServer) {
  testsupport::GameProcess game("--headless --real-time --frames 100000 --hold-fire 480,300 " +
                                    Args("headless.script", "at 0.3 click onBubble_ChoiNgay\n"),
                                dir / "headless");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(LoggedIn()) << game.Wait(0).err;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_EQ(game.Wait(0).status, -2) << "the run still goes on";
  game.Signal(SIGINT);
  const testsupport::GameRun run = game.Wait(20.0);
  ASSERT_NO_FATAL_FAILURE(ExpectSettled(run, testsupport::DevGameServer::kStartBalance));
  EXPECT_GT(Number(*Summary(run.out), "shots"), 0);
}

// A server that takes the last submission and never answers it: the game waits a few seconds for
// it, then ends as it would have.
TEST(QuitWait, ALastSubmissionThatIsNeverAnsweredHoldsTheEndUpAFewSecondsAtMost) {
  testsupport::TempDir dir("quit-wait");
  testsupport::LoopbackServer server;
  engine::Json login = nettest::LoginReply();
  login.Set("UserType", "demo");
  login.Set("Score", "5000");
  server.ReplyTo("102", nettest::Json(login));
  testsupport::ScriptedReply never;
  never.body = R"({"ResponseCode":"0"})";
  never.delay_seconds = 60;
  server.ReplyTo("103", never);
  testsupport::ScriptedReply ok;
  ok.body = "ok";
  server.ReplyToPath("/probe", ok);
  std::optional<engine::Json> settings = engine::Json::Parse(ShippedSettings());
  ASSERT_TRUE(settings);
  settings->Set("probeURL", server.url() + "/probe");
  std::ofstream(dir / "settings.json") << settings->Dump();
  std::ofstream(dir / "config.json") << testsupport::DevGameServer::ConfigText(server.url());
  std::ofstream(dir / "run.script") << "at 0.3 click onBubble_ChoiNgay\n";

  const auto start = std::chrono::steady_clock::now();
  const testsupport::GameRun run = testsupport::RunGameBinary(
      "--headless --frames 300 --data-dir " + (dir / "data").string() + " --config " + (dir / "config.json").string() +
          " --settings " + (dir / "settings.json").string() + " --script " + (dir / "run.script").string(),
      dir / "err.txt");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::optional<nlohmann::json> summary = Summary(run.out);
  ASSERT_TRUE(summary) << run.out;
  EXPECT_EQ(summary->at("scene"), "game");
  ASSERT_EQ(server.receivedFor("103").size(), 1u) << "the last submission was sent";
  EXPECT_EQ(SubmittedScore(server.receivedFor("103")[0]), "5000");
  EXPECT_LT(seconds, 30.0) << "the game did not wait for the server's answer";
}

}  // namespace
