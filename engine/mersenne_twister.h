#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// MT19937, the 32-bit Mersenne Twister. Seeded by one word it gives exactly the outputs of
// std::mt19937 seeded by that word (the algorithm and its seeding are fixed by the standard), with
// the draw inline and a state update the compiler can run several words at a time. SeedByArray is
// the generator authors' array seeding (init_by_array), which std::seed_seq does not reproduce.
// A uniform random bit generator, so it can drive std::shuffle and the standard distributions.
class MersenneTwister {
 public:
  using result_type = std::uint32_t;
  static constexpr result_type default_seed = 5489u;

  explicit MersenneTwister(std::uint32_t seed = default_seed) { Seed(seed); }

  // The single-word seeding (std::mt19937::seed, init_genrand of the reference).
  void Seed(std::uint32_t seed);
  // The reference array seeding; an empty key counts as the key {0}.
  void SeedByArray(const std::uint32_t* key, std::size_t length);

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }

  // The next output.
  result_type operator()() {
    if (index_ >= kN) Twist();
    std::uint32_t y = state_[static_cast<std::size_t>(index_++)];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
  }

 private:
  static constexpr int kN = 624;
  static constexpr int kM = 397;
  void Twist();

  std::array<std::uint32_t, kN> state_{};
  int index_ = kN;
};

}  // namespace engine
