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

 private:
  engine::MersenneTwister generator_;
  std::array<engine::FastRemainder, 8> remainders_{};  // for RangeMany
};

}  // namespace Zor
