// The game binary, in debug mode, whose chat server lies, floods or stays silent (a stand-in on
// 127.0.0.1): the game runs all its frames and ends as usual, its chat given up (ConnectionLost),
// its memory where a run with a quiet chat server leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/chat_server_stand_in.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChatServerStandIn;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct GamePlayed {
  testsupport::GameRun run;
  nlohmann::json summary;
  std::string chatState() const {
    return summary.is_object() && summary["chat"].is_object() ? summary["chat"]["state"].get<std::string>() : "";
  }
};

class ChatHostileBinary : public ::testing::Test {
 protected:
  // Plays `frames` frames in debug mode (following the clock, so that the chat has time), the chat
  // server being `server`, its timeout `timeout` seconds.
  GamePlayed Play(const ChatServerStandIn& server, int frames, int timeout = 15, const std::string& data = "data") {
    nlohmann::json settings =
        nlohmann::json::parse(ReadFile(fs::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json"), nullptr, false);
    EXPECT_TRUE(settings.is_object());
    settings["chatHost"] = "127.0.0.1";
    settings["chatPort"] = server.port();
    settings["chatDomain"] = ChatServerStandIn::kDomain;
    settings["chatRoomDomain"] = ChatServerStandIn::kRoomDomain;
    settings["chatTimeoutSeconds"] = timeout;
    // The stand-in speaks plain XMPP on the loopback, as a development server may.
    settings["chatAllowUnencryptedLoopback"] = true;
    const fs::path file = dir_ / ("settings-" + data + "-" + std::to_string(++runs_) + ".json");
    std::ofstream(file) << settings.dump();
    GamePlayed r;
    r.run = testsupport::RunGameBinary("--headless --debug --real-time --seed 5 --balance 100000 --hold-fire 480,300 "
                                       "--frames " +
                                           std::to_string(frames) + " --data-dir " + (dir_ / data).string() +
                                           " --settings " + file.string(),
                                       dir_ / (data + ".err"));
    r.summary = nlohmann::json::parse(r.run.out, nullptr, false);
    return r;
  }

  testsupport::TempDir dir_{"chat-hostile"};
  std::atomic<int> runs_{0};
};

// The first of them, empty features after the login, ended the game with status 139 before.
TEST_F(ChatHostileBinary, EveryLieLeavesTheGameRunningItsFramesToTheEnd) {
  const std::vector<ChatServerStandIn::Lie> lies = ChatServerStandIn::Lies();
  // A few games at a time, each with its own server and data folder.
  constexpr std::size_t kAtOnce = 4;
  for (std::size_t first = 0; first < lies.size(); first += kAtOnce) {
    std::vector<std::unique_ptr<ChatServerStandIn>> servers;
    std::vector<GamePlayed> runs(std::min(kAtOnce, lies.size() - first));
    std::vector<std::thread> games;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      servers.push_back(std::make_unique<ChatServerStandIn>(lies[first + k].script));
      ASSERT_TRUE(servers.back()->started());
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
      games.emplace_back([&, k] { runs[k] = Play(*servers[k], 120, 15, "data-" + std::to_string(first + k)); });
    }
    for (std::thread& g : games) g.join();
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const ChatServerStandIn::Lie& lie = lies[first + k];
      ASSERT_EQ(runs[k].run.status, 0) << lie.what << "\n" << runs[k].run.err;
      ASSERT_TRUE(runs[k].summary.is_object()) << lie.what << "\n" << runs[k].run.out;
      EXPECT_EQ(runs[k].summary["frames"], 120) << lie.what;
      EXPECT_EQ(runs[k].summary["scene"], "game") << lie.what;
      EXPECT_EQ(runs[k].chatState(), "ConnectionLost") << lie.what << "\n" << runs[k].run.err;
      EXPECT_NE(runs[k].run.err.find(lie.said), std::string::npos) << lie.what << "\n" << runs[k].run.err;
    }
  }
}

TEST_F(ChatHostileBinary, ASilentServerIsGivenUpWithinTheTimeout) {
  ChatServerStandIn server({});
  ASSERT_TRUE(server.started());
  // One second of timeout in a run of three.
  GamePlayed r = Play(server, 180, 1);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.summary.is_object()) << r.run.out;
  EXPECT_EQ(r.summary["frames"], 180);
  EXPECT_EQ(r.chatState(), "ConnectionLost") << r.run.err;
  EXPECT_NE(r.run.err.find("the registration got no answer within 1 s"), std::string::npos) << r.run.err;
}

TEST_F(ChatHostileBinary, ANeverEndingStanzaLeavesTheMemoryOfAQuietRun) {
  ChatServerStandIn quiet(ChatServerStandIn::FullLogin());
  ASSERT_TRUE(quiet.started());
  GamePlayed clean = Play(quiet, 300);
  ASSERT_EQ(clean.run.status, 0) << clean.run.err;
  EXPECT_EQ(clean.chatState(), "Connected") << clean.run.err;

  ChatServerStandIn flooding(ChatServerStandIn::Then(
      ChatServerStandIn::FullLogin(),
      {ChatServerStandIn::Send("<message from='an@hostile.localhost' type='chat'><body>"),
       ChatServerStandIn::Flood(std::string(4096, 'x'), 30.0)}));
  ASSERT_TRUE(flooding.started());
  GamePlayed flood = Play(flooding, 300);
  ASSERT_EQ(flood.run.status, 0) << flood.run.err;
  ASSERT_TRUE(flood.summary.is_object()) << flood.run.out;
  EXPECT_EQ(flood.summary["frames"], 300);
  EXPECT_EQ(flood.chatState(), "ConnectionLost") << flood.run.err;
  EXPECT_NE(flood.run.err.find("KiB in one stanza"), std::string::npos) << flood.run.err;
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back (its quarantine): resident memory tells nothing there.
  GTEST_SKIP() << "resident memory is compared in the build without sanitizers";
#endif
  EXPECT_LT(flood.run.maxRssKb, clean.run.maxRssKb + 4 * 1024)
      << "flood " << flood.run.maxRssKb << " KiB, clean " << clean.run.maxRssKb << " KiB";
}

}  // namespace
