/*
 * Clears the slot's results at three scopes: the whole game, one spin, and a finished free-spin
 * series.
 */
#include "minigames/slot/game_result.h"

namespace Zor {

void GameResult::ResetGame() {
  GameWin = 0;
  ResetSpin();
  FreeSpinCount = 0;
  FreeSpinTotalCount = 0;
  FreeSpinTotalWins = 0;
  FreeSpinAccumCount = 0;
  FreeSpinAccumWins = 0;
}

void GameResult::ResetSpin() {
  SpinWin = 0;
  Wins.clear();
  NewFreeSpinCount = 0;
}

void GameResult::Spin() {
  // In a series of 10, the counters 10 and 10 mean one spin is still due; 11 and 10 mean it is
  // over.
  if (FreeSpinTotalCount < FreeSpinCount) {
    FreeSpinCount = 0;
    FreeSpinTotalCount = 0;
    FreeSpinTotalWins = 0;
  }
}

}  // namespace Zor
