#pragma once

#include <array>
#include <string>

#include "minigames/slot/slot_enums.h"

namespace Zor {

// One entry of the slot machine's symbol table; a symbol's id is its index in the table.
//
// Plain data: the picture's template is named by `path` and is loaded and pooled by the machine's
// component (SlotGame), so the rules can be used without the engine. A text that cannot be read
// (a frequency text with fewer than ten parts, a part that is not an integer, more than ten reward
// parts) leaves its entries at 0 and says why in `fault`; the machine refuses a table with a
// faulty symbol when it starts.
class Symbol {
 public:
  static constexpr int kReels = 10;

  // One weight on all ten reels (frequencyPerReel false).
  Symbol(std::string path, SymbolType type, int frequency, const std::string& reward);
  // Weights per reel from a text of at least ten integers separated by "," (reel 0 first; parts
  // after the tenth are ignored).
  Symbol(std::string path, SymbolType type, const std::string& frequency, const std::string& reward);

  std::string path;  // the picture's template path
  SymbolType type = SymbolType::Normal;
  bool frequencyPerReel = false;
  // The weight on reels 0..9 in the reel draw.
  std::array<int, kReels> frequency{};
  // Entry k - 1: the pay multiplier of k matching cells on a line, in bets per line; for a Scatter
  // the number of free spins for k scatters. Entries not given are 0.
  std::array<int, kReels> reward{};
  // Why a text could not be read; empty when both were read.
  std::string fault;

  bool IsWild() const { return IsWildType(type); }

 private:
  void BaseSet(SymbolType t, const std::string& rewardText);
};

}  // namespace Zor
