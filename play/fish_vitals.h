#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class Random;
}

// What a fish of a type brings as it enters the sea, shared by the fish and the bosses.
struct FishVitals {
  std::int32_t hp = 0;
  std::int32_t score = 0;

  // Draws, in this order: the mode (easy when a draw in [0, 1000) mod 100 is below the server's
  // Ratio), the hit points in that mode's range for `hpType`, and the score in the range of
  // `scoreType` narrowed by m_FishRatio (clamped to 0..100 here). Counts the mode, the hit points
  // and the score in the visit's sums. Both types must lie inside the tables (0..21).
  static FishVitals Draw(engine::Random& random, std::size_t hpType, std::size_t scoreType);
};
