#pragma once

namespace Zor {

// One paying line of a spin.
struct WinItem {
  int Line = 0;        // the line's index
  int SymbolIdx = -1;  // the paying symbol's id
  int Matches = 0;     // matching cells from reel 0
  float WinGold = 0;   // the line's win
};

}  // namespace Zor
