// The slot panel through the game binary: a script opens it, makes paid spins, turns the auto
// spins on and off and closes it; the summary tallies the slot's net apart and still adds up.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SlotPanelRun, PaidAndAutomaticSpinsAreTalliedAsTheSlotsAndTheBalanceAddsUp) {
  testsupport::TempDir dir{"slotrun"};
  std::ofstream(dir.path() / "slot.txt") << "at 1.0 click onClickSlotGameOpen\n"
                                     "at 1.3 click OnButtonMaxLine\n"
                                     "at 1.5 click OnButtonBet\n"
                                     "at 1.7 click OnButtonSpin\n"
                                     "at 7.0 click OnButtonSpin\n"
                                     "at 13.0 click toggleAutoSpin\n"
                                     "at 40.0 click toggleAutoSpin\n"
                                     "at 50.0 click onHide\n";
  const testsupport::GameRun run = testsupport::RunGameBinary(
      "--headless --debug --frames 3300 --balance 5000 --seed 3 --script " + (dir.path() / "slot.txt").string() +
      " --data-dir " + (dir.path() / "data").string());
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json s = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(s.is_object()) << run.out;
  ASSERT_TRUE(s["other_by_kind"].contains("slot")) << run.out;
  EXPECT_NE(s["other_by_kind"]["slot"].get<long long>(), 0) << "spins were paid";
  long long byKind = 0;
  for (const auto& [kind, net] : s["other_by_kind"].items()) byKind += net.get<long long>();
  EXPECT_EQ(byKind, s["other"].get<long long>());
  EXPECT_EQ(s["balance_start"].get<long long>(), 5000);
  EXPECT_EQ(s["balance_end"].get<long long>(), s["balance_start"].get<long long>() - s["spent"].get<long long>() +
                                                   s["won"].get<long long>() + s["other"].get<long long>());
}

}  // namespace
