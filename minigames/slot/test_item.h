#pragma once

namespace Zor {

// Statistics of the designer's simulation for one symbol or one line.
struct TestItem {
  explicit TestItem(int id) : ID(id) {}
  int ID = 0;         // a symbol id or a line index
  int Hit = 0;        // wins counted
  float Bet = 0;      // never written
  float WinGold = 0;  // sum of the wins
};

}  // namespace Zor
