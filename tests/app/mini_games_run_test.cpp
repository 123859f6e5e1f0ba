// The mini-games beside the play through the game binary: a script opens the launcher and the dice
// popup, bets on Xỉu and lets the round settle, then spins the lucky wheel with the debug spins;
// the summary tallies both games apart and still adds up.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(MiniGamesRun, ADiceRoundMovesTheBalanceByTheStakeAndTheWheelSpendsItsSpinsAndPays) {
  testsupport::TempDir dir{"minigamesrun"};
  // The dice popup throws at its first frame; that throw ends 2 s later and the next one comes
  // 20 s after it, so the bet placed at 4 s is settled well before the wheel opens at 32 s. A
  // spin takes at most 500 frames, so each one has stopped and paid before the next press; the
  // sixth press finds no spin left unless a prize gave more.
  std::ofstream(dir.path() / "mini.txt") << "at 1.0 click btnMiniGame\n"
                                            "at 2.5 click btnBarTaiXiu\n"
                                            "at 4.0 click Btn_BetLeft\n"
                                            "at 4.3 click btnBetValue_100\n"
                                            "at 4.6 click Btn_Accept\n"
                                            "at 32.0 click btnBarLuckyWheelGame\n"
                                            "at 33.0 click OnClickSpin\n"
                                            "at 43.0 click OnClickSpin\n"
                                            "at 53.0 click OnClickSpin\n"
                                            "at 63.0 click OnClickSpin\n"
                                            "at 73.0 click OnClickSpin\n"
                                            "at 83.0 click btnSpinWheel\n";
  const testsupport::GameRun run = testsupport::RunGameBinary(
      "--headless --debug --frames 5600 --balance 5000 --seed 2 --script " + (dir.path() / "mini.txt").string() +
      " --data-dir " + (dir.path() / "data").string());
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json s = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(s.is_object()) << run.out;
  const nlohmann::json& kinds = s["other_by_kind"];
  ASSERT_TRUE(kinds.contains("dice")) << run.out;
  ASSERT_TRUE(kinds.contains("wheel")) << run.out;
  // The stake of 100 lost, or paid back twice: the balance moved by exactly 100 either way.
  const long long dice = kinds["dice"].get<long long>();
  EXPECT_TRUE(dice == -100 || dice == 100) << dice;
  // Every points sector of the wheel pays a multiple of 50.
  const long long wheel = kinds["wheel"].get<long long>();
  EXPECT_GT(wheel, 0);
  EXPECT_EQ(wheel % 50, 0);
  EXPECT_LT(s["spins"].get<int>(), 5) << "the debug mode's five spins were spent";
  EXPECT_GE(s["spins"].get<int>(), 0);

  long long byKind = 0;
  for (const auto& [kind, net] : kinds.items()) byKind += net.get<long long>();
  EXPECT_EQ(byKind, s["other"].get<long long>());
  EXPECT_EQ(s["balance_start"].get<long long>(), 5000);
  EXPECT_EQ(s["balance_end"].get<long long>(), s["balance_start"].get<long long>() - s["spent"].get<long long>() +
                                                   s["won"].get<long long>() + s["other"].get<long long>());
}

}  // namespace
