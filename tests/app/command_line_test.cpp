#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"

namespace {

using testsupport::GameRun;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("fishtable-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string DataDir() const { return " --data-dir " + (dir / "data").string(); }
  std::filesystem::path dir;
};

TEST_F(CommandLine, AHeadlessDebugRunPrintsItsSummaryAsOneJsonLine) {
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 120" + DataDir());
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(summary["scene"], "game");
  EXPECT_EQ(summary["play_state"], "gameplay");
  EXPECT_TRUE(summary["seat"] == 0 || summary["seat"] == 1);
  EXPECT_TRUE(summary["first_in_room"].is_boolean());
}

TEST_F(CommandLine, BadOptionsGiveAOneLineErrorTheUsageAndStatusTwo) {
  const std::string cases[] = {"--bogus", "--frames", "--frames -3", "--frames 12x", "--data-dir",
                               "--settings", "--settings /nonexistent/settings.json"};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const std::filesystem::path err = dir / "err.txt";
    GameRun run = testsupport::RunGameBinary(args + DataDir(), err.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    const std::string text = ReadFile(err);
    EXPECT_EQ(text.rfind("fishtable: ", 0), 0u) << text;
  }
}

TEST_F(CommandLine, ASettingsFileWithoutUsableCipherValuesIsRefused) {
  const std::filesystem::path settings = dir / "settings.json";
  std::ofstream(settings) << R"({"cipherPassphrase": "short", "cipherSalt": "DevSalt8", "cipherIV": "DevInitVector16!"})";
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 1 --settings " + settings.string() + DataDir());
  EXPECT_EQ(run.status, 2);
}

TEST_F(CommandLine, ADamagedPreferenceFileIsSetAsideAndTheGameStillRuns) {
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "preferences.json") << "{ not json";
  const std::filesystem::path err = dir / "err.txt";
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 10" + DataDir(), err.string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "preferences.json.damaged"));
  EXPECT_EQ(ReadFile(dir / "data" / "preferences.json.damaged"), "{ not json");
  EXPECT_NE(ReadFile(err).find("preferences.json"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(CommandLine, FiveMinutesOfHeldFireBringHerdsAPartyWaveAndABalanceThatAddsUp) {
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 18000 --balance 100000 --hold-fire 480,300" + DataDir());
  ASSERT_EQ(run.status, 0);
  nlohmann::json s = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_GT(s["fish_spawned"].get<int>(), 30);
  EXPECT_GT(s["fish_alive_max"].get<int>(), 0);
  EXPECT_GE(s["party_waves"].get<int>(), 1);
  EXPECT_GT(s["shots"].get<int>(), 0);
  EXPECT_GT(s["kills"].get<int>(), 0);
  EXPECT_EQ(s["spent"].get<int>(), s["shots"].get<int>() * 10);  // gun type 0 costs 10 a shot
  EXPECT_EQ(s["balance_start"].get<int>(), 100000);
  EXPECT_EQ(s["balance_end"].get<int>(),
            s["balance_start"].get<int>() - s["spent"].get<int>() + s["won"].get<int>());
}

}  // namespace
