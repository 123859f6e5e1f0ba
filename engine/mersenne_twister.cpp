#include "engine/mersenne_twister.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kLower = 0x7fffffffu;

// The renewal of word a from itself, the next word b and the word `far` kM ahead, and the
// tempering of a renewed word, for one word or a vector of words alike (by reference, so that no
// vector is passed by value between functions).
template <typename T>
[[gnu::always_inline]] inline void Renew(T& a, const T& b, const T& far) {
  const T y = (a & kUpper) | (b & kLower);
  a = far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
}

template <typename T>
[[gnu::always_inline]] inline void Temper(T& y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
}

#if defined(__GNUC__)
// Eight words: two vector instructions per step with SSE2, one with AVX2 (the renewal is built
// for both where the compiler can choose at run time).
using Lanes = std::uint32_t __attribute__((vector_size(32)));

// Words k..k+7 renewed from words k..k+8 and far..far+7, and tempered into out.
[[gnu::always_inline]] inline void Renew8(std::uint32_t* mt, std::uint32_t* out, int k, int far) {
  Lanes word;
  Lanes next;
  Lanes ahead;
  std::memcpy(&word, mt + k, sizeof word);
  std::memcpy(&next, mt + k + 1, sizeof next);
  std::memcpy(&ahead, mt + far, sizeof ahead);
  Renew(word, next, ahead);
  std::memcpy(mt + k, &word, sizeof word);
  Temper(word);
  std::memcpy(out + k, &word, sizeof word);
}
#endif

}  // namespace

void MersenneTwister::Seed(std::uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kN; ++i) {
    const std::uint32_t prev = state_[static_cast<std::size_t>(i - 1)];
    state_[static_cast<std::size_t>(i)] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
  }
  index_ = kN;
}

void MersenneTwister::SeedByArray(const std::uint32_t* key, std::size_t length) {
  static constexpr std::uint32_t kZero = 0;
  if (length == 0) {
    key = &kZero;
    length = 1;
  }
  Seed(19650218u);
  std::size_t i = 1;
  std::size_t j = 0;
  auto& mt = state_;
  for (std::size_t k = kN > length ? kN : length; k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<std::uint32_t>(j);
    ++i;
    ++j;
    if (i >= kN) {
      mt[0] = mt[kN - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (std::size_t k = kN - 1; k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
    ++i;
    if (i >= kN) {
      mt[0] = mt[kN - 1];
      i = 1;
    }
  }
  mt[0] = 0x80000000u;
  index_ = kN;
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void MersenneTwister::Refill() {
  std::uint32_t* mt = state_.data();
  std::uint32_t* out = words_.data();
  // Each word reads words ahead of it, or at least kN - kM = 227 behind it, so runs of words are
  // renewed and tempered together: eight at a time over words 0..223 (reading ahead) and
  // 227..618 (reading behind), one at a time for the rest.
  const auto one = [mt, out](int k, int far) {
    Renew(mt[k], mt[k + 1 < kN ? k + 1 : 0], mt[far]);
    std::uint32_t word = mt[k];
    Temper(word);
    out[k] = word;
  };
  int k = 0;
#if defined(__GNUC__)
  for (; k < 224; k += 8) Renew8(mt, out, k, k + kM);
#endif
  for (; k < kN - kM; ++k) one(k, k + kM);
#if defined(__GNUC__)
  for (; k + 8 <= kN - 1; k += 8) Renew8(mt, out, k, k + kM - kN);
#endif
  for (; k < kN - 1; ++k) one(k, k + kM - kN);
  one(kN - 1, kM - 1);  // with the new first word
  index_ = 0;
}

}  // namespace engine
