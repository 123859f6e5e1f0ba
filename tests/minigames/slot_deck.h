#pragma once

// The engine draws that make the slot machine's next deck a given one, for tests that script a
// spin's result.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "minigames/slot/slot_game.h"
#include "minigames/slot/zor_choice.h"

namespace slottest {

// The engine draw that picks symbol `id` on reel r; a test failure when the reel never shows it.
inline int ValueFor(const Zor::SlotGame& game, int r, int id) {
  const Zor::ZorChoice& table = game.rules.choice[static_cast<std::size_t>(r)];
  int value = 0;
  for (std::size_t i = 0; i < table.IDs.size(); ++i) {
    if (table.IDs[i] == id) return value;
    value += table.Values[i];
  }
  ADD_FAILURE() << "symbol " << id << " is not on reel " << r;
  return 0;
}

// The draws of `deck` (reel-major, rows bottom-up), in the order the machine makes them.
inline std::vector<int> DrawsFor(const Zor::SlotGame& game, const std::vector<int>& deck) {
  std::vector<int> values;
  const std::size_t rows = static_cast<std::size_t>(game.rules.RowCount);
  for (std::size_t cell = 0; cell < deck.size(); ++cell) {
    values.push_back(ValueFor(game, static_cast<int>(cell / rows), deck[cell]));
  }
  return values;
}

}  // namespace slottest
