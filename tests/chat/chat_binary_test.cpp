// Two games, each the real binary in a process of its own, talking to each other through a Prosody
// server that the test starts on 127.0.0.1. Both log in to the development game server and reach
// the play scene, whose chat panel connects at the play's start; their runs follow the clock
// (--real-time) so that they are online at the same time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/dev_game_server.h"
#include "tests/support/game_binary.h"
#include "tests/support/prosody_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes a new account and plays: the play scene starts about two seconds into the run.
std::string NewAccount(const std::string& user) {
  return "at 0.3 click onBubble_TaoMoi\n"
         "at 1.5 type inputUser " + user + "\n"
         "at 1.6 type inputPass secret1\n"
         "at 1.7 type inputTel 0912345678\n"
         "at 1.8 click onClickMainMenuNewAccountOK\n";
}

// One game run: its summary, what it wrote on standard error and its exit status.
struct Game {
  testsupport::GameRun run;
  nlohmann::json summary;
  std::string err;
  const nlohmann::json& chat() const { return summary["chat"]; }
};

class ChatBinaries : public ::testing::Test {
 protected:
  void SetUp() override {
    prosody_ = std::make_unique<testsupport::ProsodyServer>(dir_ / "prosody");
    ASSERT_TRUE(prosody_->started()) << prosody_->error();
    nlohmann::json settings =
        nlohmann::json::parse(games_.SettingsText(ReadFile(fs::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json")),
                              nullptr, false);
    ASSERT_TRUE(settings.is_object());
    settings["chatHost"] = "127.0.0.1";
    settings["chatPort"] = prosody_->port();
    settings["chatDomain"] = testsupport::ProsodyServer::kDomain;
    settings["chatRoomDomain"] = testsupport::ProsodyServer::kRoomDomain;
    settings["chatChannels"] = "chung,tan-gau";
    settings["chatCaFile"] = prosody_->certificate().string();
    std::ofstream(dir_ / "settings.json") << settings.dump();
    std::ofstream(dir_ / "config.json") << games_.ConfigText();
  }

  // Runs the game as `user` for `frames` frames with `script` after the login.
  void Play(Game& game, const std::string& user, int frames, const std::string& script) {
    std::ofstream(dir_ / (user + ".script")) << NewAccount(user) << script;
    game.run = testsupport::RunGameBinary(
        "--headless --real-time --seed 5 --frames " + std::to_string(frames) + " --data-dir " +
            (dir_ / (user + "-data")).string() + " --config " + (dir_ / "config.json").string() + " --settings " +
            (dir_ / "settings.json").string() + " --script " + (dir_ / (user + ".script")).string(),
        dir_ / (user + ".err"));
    game.err = game.run.err;
    const std::size_t start = game.run.out.rfind("{\"frames\"");
    if (start != std::string::npos) game.summary = nlohmann::json::parse(game.run.out.substr(start), nullptr, false);
  }

  static bool Has(const nlohmann::json& list, const std::string& item) {
    if (!list.is_array()) return false;
    for (const auto& e : list)
      if (e.is_string() && e.get<std::string>() == item) return true;
    return false;
  }

  testsupport::TempDir dir_{"chat-binaries"};
  testsupport::DevGameServer games_;
  std::unique_ptr<testsupport::ProsodyServer> prosody_;
};

TEST_F(ChatBinaries, TwoGamesTalkThroughTheChatServer) {
  Game an, binh;
  // binh stays on long after an has said its lines; an speaks once both have had five seconds
  // of play to connect and join the channels.
  std::thread listener([&] { Play(binh, "binh1", 960, ""); });
  Play(an, "an123", 660,
       "at 7.0 type InputFieldChat xin chào <b>Bình</b> & cả nhà\n"
       "at 7.1 click OnClickSend\n"
       "at 7.5 type InputFieldChat \\msg binh1 hai từ riêng\n"
       "at 7.6 click OnClickSend\n");
  listener.join();

  ASSERT_EQ(an.run.status, 0) << an.err << an.run.out;
  ASSERT_EQ(binh.run.status, 0) << binh.err << binh.run.out;
  ASSERT_TRUE(an.summary.is_object()) << an.run.out;
  ASSERT_TRUE(binh.summary.is_object()) << binh.run.out;
  EXPECT_EQ(binh.summary["scene"], "game") << binh.err;
  EXPECT_EQ(binh.summary["user_name"], "binh1");
  ASSERT_TRUE(binh.chat().is_object()) << binh.run.out;
  EXPECT_EQ(binh.chat()["state"], "Connected") << binh.err << prosody_->LogText();
  EXPECT_EQ(binh.chat()["channels"], nlohmann::json::array({"chung", "tan-gau"}));
  EXPECT_EQ(binh.chat()["selected"], "chung") << "the alphabetically first channel is shown";
  // Both lines arrived, from an's account, as they were typed.
  EXPECT_EQ(binh.chat()["received"], 2) << binh.run.out;
  EXPECT_TRUE(Has(binh.chat()["last_received"], "chung|an123: xin chào <b>Bình</b> & cả nhà")) << binh.run.out;
  EXPECT_TRUE(Has(binh.chat()["last_received"], "an123:binh1|an123: hai từ riêng")) << binh.run.out;
  // The private message made the conversation's label (hidden, as every label) beside the channels'.
  EXPECT_EQ(binh.chat()["labels"], nlohmann::json::array({"an123:binh1", "chung", "tan-gau"}));

  // The sender saw its own line come back and keeps its side of the private conversation; it
  // received nothing from anyone else.
  ASSERT_TRUE(an.chat().is_object()) << an.run.out;
  EXPECT_EQ(an.chat()["state"], "Connected") << an.err;
  EXPECT_EQ(an.chat()["labels"], nlohmann::json::array({"an123:binh1", "chung", "tan-gau"}));
  EXPECT_EQ(an.chat()["received"], 0);
  EXPECT_EQ(an.summary["scene"], "game");
}

TEST_F(ChatBinaries, KillingTheChatServerLeavesBothGamesPlayingAndShowsTheLoss) {
  Game an, binh;
  std::thread first([&] { Play(an, "an123", 720, "at 10.0 type InputFieldChat còn ai không?\nat 10.1 click OnClickSend\n"); });
  std::thread second([&] { Play(binh, "binh1", 720, ""); });
  // Both are logged in to the chat (the server's log says so) before it goes, mid-run.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(9);
  auto loggedIn = [&] {
    const std::string log = prosody_->LogText();
    return log.find("Authenticated as an123@") != std::string::npos &&
           log.find("Authenticated as binh1@") != std::string::npos;
  };
  while (!loggedIn() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool bothIn = loggedIn();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  prosody_->Kill();
  first.join();
  second.join();
  ASSERT_TRUE(bothIn) << prosody_->LogText();

  for (const Game* g : {&an, &binh}) {
    ASSERT_EQ(g->run.status, 0) << g->err << g->run.out;
    ASSERT_TRUE(g->summary.is_object()) << g->run.out;
    EXPECT_EQ(g->summary["frames"], 720) << "the game ran all its frames";
    EXPECT_EQ(g->summary["scene"], "game");
    EXPECT_EQ(g->summary["play_state"], "gameplay");
    ASSERT_TRUE(g->chat().is_object()) << g->run.out;
    EXPECT_EQ(g->chat()["state"], "ConnectionLost") << g->err;
    EXPECT_EQ(g->chat()["channels"], nlohmann::json::array({"chung", "tan-gau"})) << "joined before the loss";
  }
}

}  // namespace
