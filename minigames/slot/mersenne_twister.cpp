#include "minigames/slot/mersenne_twister.h"

#include <cstdlib>
#include <limits>

namespace Zor {

MersenneTwister::MersenneTwister() : MersenneTwister({0x123u, 0x234u, 0x345u, 0x456u}) {}

MersenneTwister::MersenneTwister(const std::vector<std::uint32_t>& key) { SeedByArray(key); }

void MersenneTwister::Seed(std::uint32_t seed) {
  mt_[0] = seed;
  for (int i = 1; i < kN; ++i) {
    mt_[i] = 1812433253u * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }
  mti_ = kN;
}

void MersenneTwister::SeedByArray(const std::vector<std::uint32_t>& keyIn) {
  const std::vector<std::uint32_t> key = keyIn.empty() ? std::vector<std::uint32_t>{0u} : keyIn;
  const int length = static_cast<int>(key.size());
  Seed(19650218u);
  int i = 1;
  int j = 0;
  for (int k = kN > length ? kN : length; k > 0; --k) {
    mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1664525u)) + key[static_cast<std::size_t>(j)] +
             static_cast<std::uint32_t>(j);
    ++i;
    ++j;
    if (i >= kN) {
      mt_[0] = mt_[kN - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = kN - 1; k > 0; --k) {
    mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
    ++i;
    if (i >= kN) {
      mt_[0] = mt_[kN - 1];
      i = 1;
    }
  }
  mt_[0] = 0x80000000u;
}

void MersenneTwister::Twist() {
  constexpr std::uint32_t kUpper = 0x80000000u;
  constexpr std::uint32_t kLower = 0x7fffffffu;
  const auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t far) {
    const std::uint32_t y = (a & kUpper) | (b & kLower);
    return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
  };
  int k = 0;
  for (; k < kN - kM; ++k) mt_[k] = mix(mt_[k], mt_[k + 1], mt_[k + kM]);
  for (; k < kN - 1; ++k) mt_[k] = mix(mt_[k], mt_[k + 1], mt_[k + kM - kN]);
  mt_[kN - 1] = mix(mt_[kN - 1], mt_[0], mt_[kM - 1]);
  mti_ = 0;
}

std::uint32_t MersenneTwister::Next() {
  if (mti_ >= kN) {
    if (mti_ == kN + 1) Seed(5489u);
    Twist();
  }
  std::uint32_t y = mt_[mti_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

int MersenneTwister::Range(int lo, int hi) {
  if (hi < lo) return lo;
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  const auto word = static_cast<std::int32_t>(Next());
  if (span <= std::numeric_limits<std::int32_t>::max()) {
    // The common case in 32 bits: the same truncated remainder, without the wide division.
    const std::int32_t rest = word % static_cast<std::int32_t>(span);
    return static_cast<int>(lo + static_cast<std::int64_t>(rest < 0 ? -rest : rest));
  }
  const std::int64_t rest = std::llabs(static_cast<std::int64_t>(word) % span);
  return static_cast<int>(lo + rest);
}

void MersenneTwister::RangeMany(int lo, int hi, int* out, int count) {
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  if (hi < lo || span > std::numeric_limits<std::int32_t>::max()) {
    for (int i = 0; i < count; ++i) out[i] = Range(lo, hi);
    return;
  }
  // |a % d| with a truncated remainder is |a| mod d; |a| fits 32 unsigned bits even for INT32_MIN.
  // The remainder comes from Lemire's multiply-only form, exact for every 32-bit |a| and d.
  const auto d = static_cast<std::uint32_t>(span);
  const std::uint64_t magic = ~std::uint64_t{0} / d + 1;
  for (int i = 0; i < count; ++i) {
    const auto word = static_cast<std::int32_t>(Next());
    const std::uint32_t magnitude =
        word < 0 ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(word)) : static_cast<std::uint32_t>(word);
    const std::uint64_t low = magic * magnitude;
    const auto rest = static_cast<std::uint32_t>((static_cast<unsigned __int128>(low) * d) >> 64);
    out[i] = static_cast<int>(lo + static_cast<std::int64_t>(rest));
  }
}

}  // namespace Zor
