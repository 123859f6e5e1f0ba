#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/fast_remainder.h"
#include "engine/mersenne_twister.h"

namespace Zor {

// MT19937, seeded by the reference array initialisation (init_by_array of the generator's
// authors), which std::mt19937 with std::seed_seq does not reproduce. With the key
// {0x123, 0x234, 0x345, 0x456} the first outputs are 1067595299, 955945823, 477289528, ...
class MersenneTwister {
 public:
  // Seeded with the reference key {0x123, 0x234, 0x345, 0x456}.
  MersenneTwister();
  explicit MersenneTwister(const std::vector<std::uint32_t>& key);

  // The reference single-word seeding (init_genrand).
  void Seed(std::uint32_t seed);
  // The reference array seeding (init_by_array); an empty key counts as the key {0}.
  void SeedByArray(const std::vector<std::uint32_t>& key);

  // The next 32-bit output (genrand_int32).
  std::uint32_t Next() { return generator_(); }

  // An integer from the closed range [lo, hi]: lo + |int32(Next()) % (hi - lo + 1)|, with the
  // remainder truncated toward zero, as the machine's reference draws do. Gives lo without
  // drawing when hi < lo (an empty range, never a division by zero).
  int Range(int lo, int hi);
  // `count` draws of Range(lo, hi) into out, the same values in the same order, with the division
  // replaced by a multiplication prepared once for the range.
  void RangeMany(int lo, int hi, int* __restrict out, int count);
  // Runs of draws one after another: `per_run` draws of Range(0, d - 1) for the divisor d of each
  // of spans[0..runs), each d at least 1, into out; the same values in the same order as
  // RangeMany run by run. kPerRun and kRuns, when above 0, are per_run and runs fixed at compile
  // time.
  template <int kPerRun = 0, int kRuns = 0>
  void RangeRuns(const engine::FastRemainder* spans, int runs, int per_run, int* __restrict out) {
    if (kPerRun > 0) per_run = kPerRun;
    if (kRuns > 0) runs = kRuns;
    if (runs < 1 || per_run < 1) return;
    constexpr int kBatch = 256;
    std::uint32_t spare[kBatch];
    if (static_cast<std::int64_t>(runs) * per_run <= kBatch) {
      // The words of every run at once.
      const std::uint32_t* word = generator_.Words(runs * per_run, spare);
      #pragma GCC unroll 10
      for (int r = 0; r < runs; ++r) {
        const engine::FastRemainder span = spans[r];
        #pragma GCC unroll 10
        for (int k = 0; k < per_run; ++k) out[k] = static_cast<int>(span.Of(Magnitude(word[k])));
        out += per_run;
        word += per_run;
      }
      return;
    }
    for (int r = 0; r < runs; ++r) {
      const engine::FastRemainder span = spans[r];
      for (int done = 0; done < per_run;) {
        const int count = per_run - done < kBatch ? per_run - done : kBatch;
        const std::uint32_t* word = generator_.Words(count, spare);
        for (int k = 0; k < count; ++k) *out++ = static_cast<int>(span.Of(Magnitude(word[k])));
        done += count;
      }
    }
  }

 private:
  // |a % d| with a truncated remainder is |a| mod d, and |a| fits 32 unsigned bits.
  static std::uint32_t Magnitude(std::uint32_t word) {
    return static_cast<std::int32_t>(word) < 0 ? 0u - word : word;
  }

  engine::MersenneTwister generator_;
  std::array<engine::FastRemainder, 8> remainders_{};  // for RangeMany
};

}  // namespace Zor
