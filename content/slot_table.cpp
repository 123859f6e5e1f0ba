/*
 * Loads the slot machine's symbols, pay lines, bets and grid size into a rules object by plain
 * assignment. Each list is overwritten whole, so a second call leaves the same tables and adds no
 * duplicates. The tables are tied to the grid size set at the end, and nothing here checks that
 * they agree.
 */
#include "content/slot_table.h"

#include "minigames/slot/slot_rules.h"

namespace content {

void FillShippedSlotTable(Zor::SlotRules& rules) {
  using Zor::Symbol;
  using Zor::SymbolType;
  // Both number lists are text, so the compiler cannot catch a missing entry: every row keeps ten
  // numbers in the first and five in the second.
  rules.Symbols = {
      Symbol("slot/symbol_cherry", SymbolType::Normal, "30,30,30,30,30,30,30,30,30,30", "0,0,4,10,40"),
      Symbol("slot/symbol_lemon", SymbolType::Normal, "26,26,26,26,26,26,26,26,26,26", "0,0,5,15,50"),
      Symbol("slot/symbol_orange", SymbolType::Normal, "22,22,22,22,22,22,22,22,22,22", "0,0,8,20,80"),
      Symbol("slot/symbol_plum", SymbolType::Normal, "18,18,18,18,18,18,18,18,18,18", "0,0,10,30,120"),
      Symbol("slot/symbol_bell", SymbolType::Normal, "12,12,12,12,12,12,12,12,12,12", "0,0,15,50,200"),
      Symbol("slot/symbol_bar", SymbolType::Normal, "8,8,8,8,8,8,8,8,8,8", "0,2,25,100,400"),
      Symbol("slot/symbol_seven", SymbolType::Normal, "5,5,5,5,5,5,5,5,5,5", "0,5,50,250,1000"),
      Symbol("slot/symbol_wild", SymbolType::Wild, "3,3,3,3,3,3,3,3,3,3", "0,0,0,0,0"),
      Symbol("slot/symbol_wild2x", SymbolType::Wild2X, "0,2,2,2,0,0,0,0,0,0", "0,0,0,0,0"),
      Symbol("slot/symbol_wild3x", SymbolType::Wild3X, "0,0,1,0,0,0,0,0,0,0", "0,0,0,0,0"),
      Symbol("slot/symbol_wild_column", SymbolType::WildFC, "0,1,1,1,0,0,0,0,0,0", "0,0,0,0,0"),
      Symbol("slot/symbol_scatter", SymbolType::Scatter, "4,4,4,4,4,4,4,4,4,4", "0,0,10,15,20"),
      Symbol("slot/symbol_bonus", SymbolType::Bonus, "4,4,4,4,4,4,4,4,4,4", "0,0,0,0,0"),
  };
  // Five row indexes, one per reel, each from 0 to RowCount - 1. {2, 1, 0, 1, 2} takes row 2 on
  // the first reel, row 0 on the third and row 2 again on the fifth.
  rules.Lines = {
      {1, 1, 1, 1, 1, "FF3B30"}, {2, 2, 2, 2, 2, "FF9500"}, {0, 0, 0, 0, 0, "FFCC00"}, {2, 1, 0, 1, 2, "4CD964"},
      {0, 1, 2, 1, 0, "5AC8FA"}, {2, 2, 1, 0, 0, "007AFF"}, {0, 0, 1, 2, 2, "5856D6"}, {1, 2, 2, 2, 1, "FF2D55"},
      {1, 0, 0, 0, 1, "8E8E93"}, {1, 2, 1, 0, 1, "C644FC"}, {1, 0, 1, 2, 1, "34AADC"}, {2, 1, 1, 1, 2, "FFD60A"},
      {0, 1, 1, 1, 0, "30D158"}, {2, 1, 2, 1, 2, "FF6482"}, {0, 1, 0, 1, 0, "64D2FF"}, {1, 1, 2, 1, 1, "BF5AF2"},
      {1, 1, 0, 1, 1, "FF9F0A"}, {2, 0, 2, 0, 2, "AC8E68"}, {0, 2, 0, 2, 0, "66D4CF"}, {2, 0, 1, 0, 2, "E5E5EA"},
  };
  rules.LineMin = 1;
  rules.BetTable = {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f};
  // A change to either count calls for new Lines, which are written for five reels and rows 0 to
  // 2.
  rules.ReelCount = 5;
  rules.RowCount = 3;
  rules.rngType = Zor::RNGType::EngineRandom;
}

}  // namespace content
