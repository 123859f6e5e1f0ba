#include "engine/range_plan.h"

#include <climits>

namespace engine {

void RangePlan::Add(int a, int b, int count) {
  if (count < 1) return;
  Run run;
  run.a = a;
  run.b = b;
  run.count = count;
  // The bounds of Random::Range: [a, b) when a <= b (a alone when a == b), else (b, a].
  run.lo = a <= b ? a : b + 1;
  const int hi = a < b ? b - 1 : a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - run.lo) + 1;
  constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
  run.whole = span >= kWords;
  if (!run.whole) {
    // The limit of Random's rejection, 2^32 - 2^32 mod span, where 2^32 mod span is
    // (2^32 - span) mod span in 32 bits.
    const auto divisor = static_cast<std::uint32_t>(span);
    run.remainder = FastRemainder(divisor);
    run.limit = kWords - run.remainder.Of(0u - divisor);
  } else {
    run.limit = kWords;
  }
  equal_count_ = !run.whole && (runs_.empty() || equal_count_ == count) ? count : 0;
  runs_.push_back(run);
  total_ = count > INT_MAX - total_ ? INT_MAX : total_ + count;
}

void RangePlan::Clear() {
  runs_.clear();
  total_ = 0;
  equal_count_ = 0;
}

}  // namespace engine
