#pragma once

#include <cstdint>
#include <vector>

namespace Zor {

// A weighted table of ids: Choice(v) for v drawn evenly from [0, ValueTotal) picks each id with
// probability weight / ValueTotal. Weights must be positive; Add ignores a weight of 0 (and, as
// the table must never shrink the total, a negative one).
class ZorChoice {
 public:
  std::vector<int> IDs;
  std::vector<int> Values;
  int ValueTotal = 0;

  void Clear();
  // Appends (id, value) unless value <= 0; the total saturates at INT32_MAX (tables over that are
  // refused by the machine's validation before they get here).
  void Add(int id, int value);
  // The id whose weight covers `value`; -1 when value < 0 or value >= ValueTotal.
  int Choice(int value) const;
};

}  // namespace Zor
