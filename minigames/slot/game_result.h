#pragma once

#include <vector>

#include "minigames/slot/test_item.h"
#include "minigames/slot/win_item.h"

namespace Zor {

// The state of the slot game and of its last spin.
//
// Free spins: a scatter win of N makes (FreeSpinCount, FreeSpinTotalCount) = (1, N); each of the
// next N spins is free and its evaluation advances FreeSpinCount; a retrigger adds to
// FreeSpinTotalCount; after the last free spin FreeSpinCount = FreeSpinTotalCount + 1 marks the end
// of the series, and the next Spin clears both.
class GameResult {
 public:
  float GameWin = 0;  // the shown win: the last paid spin's win plus its free spins' (and double-up)
  float SpinWin = 0;  // the last spin's win
  std::vector<WinItem> Wins;  // the last spin's paying lines, in line order
  int NewFreeSpinCount = 0;   // free spins won by the last spin
  int FreeSpinCount = 0;      // the number of the free spin to be played next; 0 outside a series
  int FreeSpinTotalCount = 0;  // the free spins of the series; 0 outside a series
  float FreeSpinTotalWins = 0;  // the series' wins (the trigger spin's win left out)
  int FreeSpinAccumCount = 0;   // over the whole game
  float FreeSpinAccumWins = 0;  // over the whole game
  int Line = 0;        // the line count the spin is evaluated with
  float RealBet = 0;   // the bet per line the spin is evaluated with
  float TotalBet = 0;  // never copied in by a spin
  std::vector<TestItem> TestSymbols;  // the simulation's statistics (empty in play)
  std::vector<TestItem> TestLines;

  // GameWin = 0, ResetSpin, and the five free-spin members = 0.
  void ResetGame();
  // SpinWin = 0, Wins emptied, NewFreeSpinCount = 0.
  void ResetSpin();
  // Ends a finished series: when FreeSpinTotalCount < FreeSpinCount, FreeSpinCount,
  // FreeSpinTotalCount and FreeSpinTotalWins = 0.
  void Spin();
  // FreeSpinTotalCount != 0 and FreeSpinTotalCount >= FreeSpinCount.
  bool InFreeSpin() const { return FreeSpinTotalCount != 0 && FreeSpinTotalCount >= FreeSpinCount; }
};

}  // namespace Zor
