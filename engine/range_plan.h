#pragma once

#include <cstdint>
#include <vector>

#include "engine/fast_remainder.h"

namespace engine {

// A fixed sequence of integer range draws prepared once: runs of `count` draws of Range(a, b),
// one run after another, each with its bounds resolved and its remainder constants worked out
// when the run is added. Random::RangeMany(plan, out) then draws the whole sequence in one call.
class RangePlan {
 public:
  // One run of a range, resolved to the closed [lo, hi] that Range(a, b) draws from.
  struct Run {
    int a = 0;
    int b = 0;
    int lo = 0;
    int count = 0;
    bool whole = false;          // the range spans every 32-bit word: no rejection, no remainder
    std::uint64_t limit = 0;     // words at or above it are drawn again
    FastRemainder remainder;
  };

  // Appends `count` draws of Range(a, b) (a count below 1 adds nothing).
  void Add(int a, int b, int count);
  void Clear();

  const std::vector<Run>& runs() const { return runs_; }
  // The values the plan fills, all runs together (saturates at INT_MAX).
  int total() const { return total_; }
  // The count every run has when they all have the same and none spans every word; 0 otherwise.
  int equalCount() const { return equal_count_; }

 private:
  std::vector<Run> runs_;
  int total_ = 0;
  int equal_count_ = 0;
};

}  // namespace engine
