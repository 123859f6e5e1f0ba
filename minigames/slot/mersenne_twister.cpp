/*
 * Wraps the engine's generator and maps its 32-bit words onto closed integer ranges. Range draws
 * one value and RangeMany fills an array; both must use the same words in the same order, so that
 * a seed gives the same values either way.
 */
#include "minigames/slot/mersenne_twister.h"

#include <cstdlib>
#include <limits>

namespace Zor {

MersenneTwister::MersenneTwister() : MersenneTwister({0x123u, 0x234u, 0x345u, 0x456u}) {}

MersenneTwister::MersenneTwister(const std::vector<std::uint32_t>& key) { SeedByArray(key); }

void MersenneTwister::Seed(std::uint32_t seed) { generator_.Seed(seed); }

void MersenneTwister::SeedByArray(const std::vector<std::uint32_t>& key) { generator_.SeedByArray(key.data(), key.size()); }

int MersenneTwister::Range(int lo, int hi) {
  if (hi < lo) return lo;
  // Computed in 64 bits because the full int range has 2^32 values, which would overflow int.
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  const auto word = static_cast<std::int32_t>(Next());
  if (span <= std::numeric_limits<std::int32_t>::max()) {
    // The common case in 32 bits: the same truncated remainder, without the wide division.
    const std::int32_t rest = word % static_cast<std::int32_t>(span);
    // For [0, 4] the word 0xFFFFFFF9 is -7, its remainder by 5 is -2, and the result is 2.
    // Negating is safe because the remainder is smaller in size than span.
    return static_cast<int>(lo + static_cast<std::int64_t>(rest < 0 ? -rest : rest));
  }
  const std::int64_t rest = std::llabs(static_cast<std::int64_t>(word) % span);
  return static_cast<int>(lo + rest);
}

void MersenneTwister::RangeMany(int lo, int hi, int* __restrict out, int count) {
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  // Empty and very wide ranges go through Range, which keeps the rule that an empty range draws
  // nothing.
  if (hi < lo || span > std::numeric_limits<std::int32_t>::max()) {
    for (int i = 0; i < count; ++i) out[i] = Range(lo, hi);
    return;
  }
  const engine::FastRemainder& remainder = engine::FastRemainder::Cached(remainders_, static_cast<std::uint32_t>(span));
  for (int i = 0; i < count;) {
    int words = 0;
    // The generator may hand over fewer words than asked for, so the outer loop repeats until
    // count values are written.
    const std::uint32_t* word = generator_.Next(count - i, words);
    for (int k = 0; k < words; ++k, ++i) {
      // Taking the magnitude before the remainder matches Range: -7 becomes 7, and 7 mod 5 is
      // again 2.
      out[i] = static_cast<int>(lo + static_cast<std::int64_t>(remainder.Of(Magnitude(word[k]))));
    }
  }
}

}  // namespace Zor
