/*
 * Keeps ids beside their weights and finds an id by walking the weights in the order they were
 * added.
 */
#include "minigames/slot/zor_choice.h"

#include <limits>

namespace Zor {

void ZorChoice::Clear() {
  IDs.clear();
  Values.clear();
  ValueTotal = 0;
}

void ZorChoice::Add(int id, int value) {
  if (value <= 0) return;
  IDs.push_back(id);
  Values.push_back(value);
  const std::int64_t total = static_cast<std::int64_t>(ValueTotal) + value;
  ValueTotal = total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(total);
}

int ZorChoice::Choice(int value) const {
  if (value < 0 || value >= ValueTotal) return -1;
  // With weights 5, 3, 2, a value of 6 passes the first, becomes 1 and falls under the 3, giving
  // the second id.
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if (value < Values[i]) return IDs[i];
    value -= Values[i];
  }
  return -1;
}

}  // namespace Zor
