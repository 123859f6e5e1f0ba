// SlotGame's design operations: the tables edited before the machine starts.
#include <cstddef>
#include <utility>
#include <vector>

#include "minigames/slot/slot_game.h"

namespace Zor {

namespace {

// Inserts `entry` at i (0 .. count) while the machine is being designed.
template <class T>
void InsertAt(bool designing, std::vector<T>& table, int i, T entry) {
  // A position equal to the size is accepted and appends. The negative test comes before the cast,
  // which would turn -1 into a huge index.
  if (!designing || i < 0 || static_cast<std::size_t>(i) > table.size()) return;
  table.insert(table.begin() + i, std::move(entry));
}

template <class T>
void RemoveAt(bool designing, std::vector<T>& table, int i) {
  // Unlike an insert, a removal must name an existing entry, so i == size is refused. Removing the
  // last entry of an empty table arrives here as -1 and changes nothing.
  if (!designing || i < 0 || static_cast<std::size_t>(i) >= table.size()) return;
  table.erase(table.begin() + i);
}

template <class T>
const T* EntryAt(const std::vector<T>& table, int i) {
  // The pointer leads into the vector itself, so a later insert or removal in that table can leave
  // it dangling.
  return i >= 0 && static_cast<std::size_t>(i) < table.size() ? &table[static_cast<std::size_t>(i)] : nullptr;
}

Symbol NewSymbol() { return Symbol("Noname", SymbolType::Normal, 0, "0,0,0,0,0"); }
Zor::Line NewLine() { return Zor::Line(0, 0, 0, 0, 0, "000000"); }

}  // namespace

// Once started() is true the edit is dropped without telling the caller; the line and bet edits
// behave the same way.
void SlotGame::SymbolInsert(int i) { InsertAt(!started(), rules.Symbols, i, NewSymbol()); }
void SlotGame::SymbolAdd() { SymbolInsert(static_cast<int>(rules.Symbols.size())); }
void SlotGame::SymbolRemove(int i) { RemoveAt(!started(), rules.Symbols, i); }
void SlotGame::SymbolRemove() { SymbolRemove(static_cast<int>(rules.Symbols.size()) - 1); }

void SlotGame::LineInsert(int i) { InsertAt(!started(), rules.Lines, i, NewLine()); }
void SlotGame::LineAdd() { LineInsert(static_cast<int>(rules.Lines.size())); }
void SlotGame::LineRemove(int i) { RemoveAt(!started(), rules.Lines, i); }
void SlotGame::LineRemove() { LineRemove(static_cast<int>(rules.Lines.size()) - 1); }

// A new bet starts at 1.0, which passes SlotRules::Validate, where a bet must be finite and above
// 0.
void SlotGame::BetInsert(int i) { InsertAt(!started(), rules.BetTable, i, 1.0f); }
void SlotGame::BetAdd() { BetInsert(static_cast<int>(rules.BetTable.size())); }
void SlotGame::BetRemove(int i) { RemoveAt(!started(), rules.BetTable, i); }
void SlotGame::BetRemove() { BetRemove(static_cast<int>(rules.BetTable.size()) - 1); }

const Zor::Line* SlotGame::GetLine(int i) const { return EntryAt(rules.Lines, i); }
const Symbol* SlotGame::GetSymbol(int i) const { return EntryAt(rules.Symbols, i); }

}  // namespace Zor
