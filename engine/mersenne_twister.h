#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// MT19937, the 32-bit Mersenne Twister. Seeded by one word it gives exactly the outputs of
// std::mt19937 seeded by that word (the algorithm and its seeding are fixed by the standard). The
// state is renewed 624 words at a time and the outputs of a renewal are tempered together, several
// words per instruction, so a draw is one read. SeedByArray is the generator authors' array
// seeding (init_by_array), which std::seed_seq does not reproduce.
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
    if (index_ >= kN) Refill();
    return words_[static_cast<std::size_t>(index_++)];
  }

  // The next outputs read in place, for a caller that maps a run of words in one loop: sets `count`
  // to how many (1 to `wanted`; fewer where the current 624 words run out) and returns them. They
  // count as drawn, as `count` calls of operator() would have drawn them. A `wanted` below 1 draws
  // nothing (count 0).
  const result_type* Next(int wanted, int& count) {
    if (wanted < 1) {
      count = 0;
      return words_.data();
    }
    if (index_ >= kN) Refill();
    const int left = kN - index_;
    count = wanted < left ? wanted : left;
    const result_type* words = words_.data() + index_;
    index_ += count;
    return words;
  }

  // The next `count` outputs (count >= 0), as `count` calls of operator() would draw them: read in
  // place when the current 624 words hold them all, else gathered into `spare` (room for `count`
  // words), which is then returned. Words read in place stay valid until the next draw.
  const result_type* Words(int count, result_type* spare) {
    if (index_ >= kN) Refill();
    if (count <= kN - index_) {
      const result_type* words = words_.data() + index_;
      index_ += count;
      return words;
    }
    for (int i = 0; i < count;) {
      int got = 0;
      const result_type* words = Next(count - i, got);
      for (int k = 0; k < got; ++k) spare[i + k] = words[k];
      i += got;
    }
    return spare;
  }

 private:
  static constexpr int kN = 624;
  static constexpr int kM = 397;
  // Renews the state and tempers its words into the outputs.
  void Refill();

  std::array<std::uint32_t, kN> state_{};
  std::array<std::uint32_t, kN> words_{};  // the tempered outputs of the current state
  int index_ = kN;
};

}  // namespace engine
