/*
 * Runs the game binary with different options and checks its exit status, its JSON summary and its
 * error text. Status 0 stands for a completed run, 1 for a data folder already in use, and 2 for
 * refused options, settings or scripts. Tests pass a data folder inside a temporary directory, so
 * preferences stay out of other tests, though runs within one test may share them. Fixed seeds
 * make the runs that count shots and kills repeatable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/folder_lock.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::GameRun;

// A file that cannot be opened reads as "", so a test that depends on the contents has to check
// for that itself.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture for each test, so each one gets its own temporary directory.
// DataDir() starts with a space so that it can be appended straight to other options.
class CommandLine : public ::testing::Test {
 protected:
  std::string DataDir() const { return " --data-dir " + (dir / "data").string(); }
  testsupport::TempDir dir{"cli"};
};

TEST_F(CommandLine, AHeadlessDebugRunPrintsItsSummaryAsOneJsonLine) {
  // From a seed: without one, a clock seed now and then lets a kill start an event by frame 120.
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 120 --seed 1" + DataDir());
  ASSERT_EQ(run.status, 0);
  // The first newline must be the last character, which means exactly one line. Empty output
  // passes here as well, because npos equals size() - 1 when the size is 0; the is_object check
  // below catches it.
  ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  // With exceptions switched off, text that is not JSON gives a discarded value, which fails
  // is_object instead of throwing out of the test.
  nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(summary["scene"], "game");
  EXPECT_EQ(summary["play_state"], "gameplay");
  EXPECT_TRUE(summary["seat"] == 0 || summary["seat"] == 1);
  EXPECT_TRUE(summary["first_in_room"].is_boolean());
}

TEST_F(CommandLine, BadOptionsGiveAOneLineErrorTheUsageAndStatusTwo) {
  // The arguments stand before DataDir(), so a bare "--frames" is followed by the word --data-dir,
  // not by the end of the line. 4294967296 is 2^32, one more than a 32-bit seed can hold.
  const std::string cases[] = {"--bogus", "--frames", "--frames -3", "--frames 12x", "--data-dir",
                               "--seed", "--seed -1", "--seed 4294967296", "--seed 7x", "--seed ''",
                               "--settings", "--settings /nonexistent/settings.json"};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const std::filesystem::path err = dir / "err.txt";
    GameRun run = testsupport::RunGameBinary(args + DataDir(), err.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    const std::string text = ReadFile(err);
    // A search by rfind from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(text.rfind("fishtable: ", 0), 0u) << text;
  }
}

TEST_F(CommandLine, ASettingsFileWithoutUsableCipherValuesIsRefused) {
  const std::filesystem::path settings = dir / "settings.json";
  // Only the passphrase breaks its rule, with 5 characters where 16 are needed; the salt and IV
  // have the right lengths. One bad value is thus enough for the refusal.
  std::ofstream(settings) << R"({"cipherPassphrase": "short", "cipherSalt": "DevSalt8", "cipherIV": "DevInitVector16!"})";
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 1 --settings " + settings.string() + DataDir());
  EXPECT_EQ(run.status, 2);
}

TEST_F(CommandLine, ADamagedPreferenceFileIsSetAsideAndTheGameStillRuns) {
  // An output stream does not create folders, and the game has not run yet to make this one.
  std::filesystem::create_directories(dir / "data");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // game starts.
  std::ofstream(dir / "data" / "preferences.json") << "{ not json";
  const std::filesystem::path err = dir / "err.txt";
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 10" + DataDir(), err.string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "preferences.json.damaged"));
  // The damaged contents must survive unchanged under the new name, so that a user's data can
  // still be recovered by hand.
  EXPECT_EQ(ReadFile(dir / "data" / "preferences.json.damaged"), "{ not json");
  EXPECT_NE(ReadFile(err).find("preferences.json"), std::string::npos);
}

// Valid files padded past their bound: each is refused before it is read, in one line; the
// preference file is set aside as a damaged one is and the game plays on.
TEST_F(CommandLine, EveryFileTheGameReadsIsBoundedWithAClearMessage) {
  const std::string shipped = ReadFile(std::filesystem::path(FISHTABLE_SOURCE_DIR) / "assets" / "settings.json");
  // An empty read would leave only the padding, which is exactly 1 MiB and so not larger than the
  // bound.
  ASSERT_FALSE(shipped.empty());
  const std::filesystem::path settings = dir / "settings.json";
  // Trailing spaces keep the JSON valid, so the size is the only reason left to refuse it. Any
  // non-empty settings text plus 1 MiB of padding is over the limit.
  std::ofstream(settings) << shipped << std::string(1024 * 1024, ' ');
  const std::filesystem::path err = dir / "err.txt";
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 1 --settings " + settings.string() + DataDir(),
                                           err.string());
  EXPECT_EQ(run.status, 2);
  std::string text = ReadFile(err);
  EXPECT_NE(text.find("is larger than 1 MiB"), std::string::npos) << text;
  EXPECT_NE(text.find(settings.string()), std::string::npos) << text;
  // The single newline shows that the size message is the whole output, with no further complaint
  // after it.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

  std::filesystem::create_directories(dir / "data");
  // Well-formed JSON again, with 9 MiB of padding against the bound of 8 MiB.
  const std::string preferences = "{\"sound\": 1, \"pad\": \"" + std::string(9 * 1024 * 1024, 'x') + "\"}";
  std::ofstream(dir / "data" / "preferences.json") << preferences;
  run = testsupport::RunGameBinary("--headless --debug --frames 10" + DataDir(), err.string());
  EXPECT_EQ(run.status, 0);
  text = ReadFile(err);
  EXPECT_NE(text.find("is larger than 8 MiB"), std::string::npos) << text.substr(0, 500);
  EXPECT_EQ(ReadFile(dir / "data" / "preferences.json.damaged"), preferences);
  std::error_code ec;
  // If the file is missing, file_size with an error code returns the largest uintmax_t value, so
  // the comparison fails in that case too and no exception is thrown.
  EXPECT_LT(std::filesystem::file_size(dir / "data" / "preferences.json", ec), 64u * 1024) << "a new store, not the old one";
}

}  // namespace

namespace {

TEST_F(CommandLine, FiveMinutesOfHeldFireBringHerdsAPartyWaveAndABalanceThatAddsUp) {
  // 18000 frames are five minutes at 60 frames a second.
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 18000 --balance 100000 --hold-fire 480,300 --seed 7" + DataDir());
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
  // Lucky money and the other balance changes beside the shots and kills are `other`, by kind.
  std::int64_t byKind = 0;
  // The kinds are summed without naming them, so a new kind of balance change is covered here as
  // long as the game also counts it in `other`.
  for (const auto& [kind, net] : s["other_by_kind"].items()) byKind += net.get<std::int64_t>();
  EXPECT_EQ(s["other"].get<std::int64_t>(), byKind);
  // For example, 200 shots spend 2000; with 1500 won and 50 from other changes the end must be
  // 100000 - 2000 + 1500 + 50 = 99550.
  EXPECT_EQ(s["balance_end"].get<int>(),
            s["balance_start"].get<int>() - s["spent"].get<int>() + s["won"].get<int>() + s["other"].get<int>());
}

// The seed fixes every draw of the run: which fish enter, where, how fast, which shots kill. Two runs
// with the same options and seed print the same summary, which names the seed.
TEST_F(CommandLine, TheSameSeedAndOptionsGiveTheSameSummary) {
  const std::string args = "--headless --debug --frames 1800 --balance 100000 --hold-fire 480,300 --seed 424242";
  // Each run has its own data folder, so preferences stored by the first cannot change the second.
  GameRun first = testsupport::RunGameBinary(args + " --data-dir " + (dir / "first").string());
  GameRun second = testsupport::RunGameBinary(args + " --data-dir " + (dir / "second").string());
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(first.out, second.out);
  nlohmann::json summary = nlohmann::json::parse(first.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << first.out;
  EXPECT_EQ(summary["seed"], 424242);
  // Two runs in which nothing happened would also print equal summaries; these checks make sure
  // that there were draws to compare.
  EXPECT_GT(summary["fish_spawned"].get<int>(), 0);
  EXPECT_GT(summary["shots"].get<int>(), 0);
}

// Without --seed the run seeds itself from the clock and says which seed it took; that seed
// replays the run.
TEST_F(CommandLine, ARunWithoutASeedNamesTheSeedItTookAndThatSeedReplaysIt) {
  const std::string args = "--headless --debug --frames 900 --balance 100000 --hold-fire 480,300";
  GameRun first = testsupport::RunGameBinary(args + " --data-dir " + (dir / "first").string());
  ASSERT_EQ(first.status, 0);
  nlohmann::json summary = nlohmann::json::parse(first.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << first.out;
  // Checked before the conversion below, because get throws when the value is missing or not a
  // number.
  ASSERT_TRUE(summary["seed"].is_number_unsigned()) << first.out;
  const std::uint32_t seed = summary["seed"].get<std::uint32_t>();
  GameRun again =
      testsupport::RunGameBinary(args + " --seed " + std::to_string(seed) + " --data-dir " + (dir / "again").string());
  ASSERT_EQ(again.status, 0);
  // The whole line is compared, so the summary must look the same whether the seed came from the
  // clock or from the option.
  EXPECT_EQ(again.out, first.out);
}

}  // namespace

namespace {

TEST_F(CommandLine, ASecondGameOnTheSameDataFolderIsRefusedInOneLine) {
  // This test holds the folder as a running game would.
  std::unique_ptr<engine::FolderLock> held;
  std::string error;
  // kLocked is the successful result here: the lock is now held by this test's process for as long
  // as `held` keeps it.
  ASSERT_EQ(engine::FolderLock::Acquire(dir / "data", &held, &error), engine::FolderLock::Result::kLocked) << error;
  const std::filesystem::path err = dir / "err.txt";
  GameRun run = testsupport::RunGameBinary("--headless --debug --frames 10" + DataDir(), err.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  const std::string text = ReadFile(err);
  // Comparing the whole text, not just a part, also rules out any other message before or after
  // this one.
  EXPECT_EQ(text, "fishtable: another game is running on the data folder " + (dir / "data").string() + "\n");
  // The refused run must leave the folder's preferences alone, since they belong to the game that
  // holds the lock.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "preferences.json"));

  // Dropping the lock and repeating the same command shows that the lock alone caused the refusal.
  held.reset();
  run = testsupport::RunGameBinary("--headless --debug --frames 10" + DataDir(), err.string());
  EXPECT_EQ(run.status, 0) << ReadFile(err);
}

}  // namespace

namespace {

TEST_F(CommandLine, EmptySettingsAreRefusedInOneLine) {
  // This is valid JSON with no settings in it, so the refusal has to come from checking the
  // contents, not from parsing.
  std::ofstream(dir / "settings.json") << "{}";
  const std::filesystem::path err = dir / "err.txt";
  GameRun run = testsupport::RunGameBinary(
      "--headless --debug --frames 1 --settings " + (dir / "settings.json").string() + DataDir(), err.string());
  EXPECT_EQ(run.status, 2);
  const std::string text = ReadFile(err);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(text.rfind("fishtable: the settings in ", 0), 0u) << text;
}

TEST_F(CommandLine, AScreenPointFollowsOneRuleOnTheCommandLineAndInAScript) {
  struct Case {
    const char* point;
    bool accepted;
  };
  // Both edges belong to the screen: 0,0 and 960,560 pass, while 960.5 is half a unit too far
  // right and 561 one unit too high. The last two cases lack a number, either left out or not
  // numeric.
  const Case cases[] = {{"480,300", true}, {"0,0", true},      {"960,560", true}, {"960.5,10", false},
                        {"10,561", false}, {"-1,10", false},   {"10", false},     {"x,10", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const std::filesystem::path err = dir / "err.txt";
    GameRun fire =
        testsupport::RunGameBinary(std::string("--headless --debug --frames 2 --hold-fire ") + c.point + DataDir(),
                                   err.string());
    EXPECT_EQ(fire.status, c.accepted ? 0 : 2) << ReadFile(err);
    // Opening the stream truncates the file, so each case runs a script of one line holding its
    // own point.
    std::ofstream(dir / "script.txt") << "at 0 hold " << c.point << "\n";
    GameRun script = testsupport::RunGameBinary(
        "--headless --debug --frames 2 --script " + (dir / "script.txt").string() + DataDir(), err.string());
    EXPECT_EQ(script.status, c.accepted ? 0 : 2) << ReadFile(err);
    if (!c.accepted) {
      // Malformed points and points out of range must give the same hint about the screen's size,
      // from the option and from the script alike.
      EXPECT_NE(ReadFile(err).find("inside 960 x 560"), std::string::npos) << ReadFile(err);
    }
  }
}

// Nothing of the interface is left at the screen's centre while the play runs: fire held there shoots.
TEST_F(CommandLine, FireHeldOnTheScreensCentreShoots) {
  // 480,280 is half of 960 x 560. The seed is fixed so that the outcome does not vary from run to
  // run.
  GameRun run =
      testsupport::RunGameBinary("--headless --debug --seed 3 --frames 600 --balance 100000 --hold-fire 480,280" + DataDir());
  ASSERT_EQ(run.status, 0);
  nlohmann::json s = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_GT(s["shots"].get<int>(), 0);
}

TEST_F(CommandLine, AScriptLineThatStopsTheRunIsAnError) {
  // At 60 frames a second the 30 frames last 0.5 s, so the line's time of 0.1 s is reached and the
  // click is really tried.
  std::ofstream(dir / "script.txt") << "at 0.1 click nothingOfThatName\n";
  const std::filesystem::path err = dir / "err.txt";
  GameRun run = testsupport::RunGameBinary(
      "--headless --debug --frames 30 --script " + (dir / "script.txt").string() + DataDir(), err.string());
  EXPECT_EQ(run.status, 2);
  const std::string text = ReadFile(err);
  EXPECT_NE(text.find("error: script line 1: "), std::string::npos) << text;
  // The failure must not also appear as a warning, which would suggest that the run had carried on
  // past the line.
  EXPECT_EQ(text.find("warning: script line"), std::string::npos) << text;
}

}  // namespace

namespace {

TEST_F(CommandLine, AtTheTopOfTheBalanceRangeTheSummaryStillAddsUp) {
  // 2147483647 is the largest 32-bit signed value, so a win that takes the balance past its
  // starting point does not fit.
  GameRun run = testsupport::RunGameBinary(
      "--headless --debug --frames 3600 --seed 3 --balance 2147483647 --hold-fire 480,300" + DataDir());
  ASSERT_EQ(run.status, 0);
  nlohmann::json s = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(s.is_object()) << run.out;
  EXPECT_EQ(s["balance_start"].get<std::int64_t>(), 2147483647);
  // Without a kill, nothing would be won from fish and the sum below would miss the case that
  // matters at the top of the range.
  EXPECT_GT(s["kills"].get<int>(), 0);
  // The sum is taken in 64 bits because its steps can pass the 32-bit limit: 2147483647 - 10 + 50
  // is already too large for an int.
  EXPECT_EQ(s["balance_end"].get<std::int64_t>(),
            s["balance_start"].get<std::int64_t>() - s["spent"].get<std::int64_t>() + s["won"].get<std::int64_t>() +
                s["other"].get<std::int64_t>());
}

}  // namespace

namespace {

// The chat panel stands on the sea at the left: fire held on it shoots nothing while it is open,
// and shoots once its tab has folded it away; opened again, it takes the pointer again.
TEST(ChatFold, FireHeldWhereTheFoldedChatPanelWasShoots) {
  struct Case {
    const char* name;
    const char* before;  // script lines before the fire is held on the panel at 1.0 s
    bool shoots;
  };
  // Each click flips the panel, so one click leaves it folded and two leave it open. All clicks
  // come by 0.6 s, ahead of the hold at 1.0 s.
  const Case cases[] = {
      {"open", "", false},
      {"folded", "at 0.5 click onClickChatFold\n", true},
      {"folded and opened again", "at 0.3 click onClickChatFold\nat 0.6 click onClickChatFold\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created inside the loop, so every case starts from an empty data folder and takes over
    // nothing stored by the case before.
    testsupport::TempDir dir{"chat-fold"};
    std::ofstream(dir / "script.txt") << c.before << "at 1.0 hold 230,240\n";
    // 400 frames last about 6.7 s at 60 frames a second, which leaves more than 5 s of held fire
    // after the hold begins.
    GameRun run = testsupport::RunGameBinary("--headless --debug --seed 3 --frames 400 --balance 100000 --script " +
                                             (dir / "script.txt").string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.status, 0);
    nlohmann::json s = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(s.is_object()) << run.out;
    if (c.shoots) {
      EXPECT_GT(s["shots"].get<int>(), 0);
    } else {
      // An exact zero is needed here: a single shot would mean that the open panel had let the
      // pointer through to the sea.
      EXPECT_EQ(s["shots"].get<int>(), 0);
    }
  }
}

}  // namespace
