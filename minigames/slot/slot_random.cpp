/*
 * Draws one value from the chosen source, and redraws a library deck with exact rejection when the
 * quick pass of DrawDeck met a doubtful word. The redraw starts from the same words, so the
 * sequence advances as in single draws.
 */
#include "minigames/slot/slot_random.h"

namespace Zor {

int SlotRandom::Draw(RNGType type, int total) {
  if (total <= 0) return -1;
  switch (type) {
    case RNGType::EngineRandom:
      return engine_ ? engine_->Range(0, total) : -1;
    case RNGType::LibraryRandom: {
      int value = -1;
      LibraryBelow(total, &value, 1);
      return value;
    }
    case RNGType::TwisterRandom:
      return twister_.Range(0, total - 1);
  }
  return -1;
}

void SlotRandom::LibraryDeckAgain(const engine::FastRemainder* totals, int reels, int rows, const std::uint32_t* words,
                                  int count, int* __restrict out) {
  // The words read in place are all read before the generator draws (and may renew them).
  int next = 0;
  const auto draw = [&]() { return next < count ? words[next++] : library_(); };
  for (int r = 0; r < reels; ++r) {
    const std::uint32_t bound = totals[r].divisor();
    // This is 2^32 modulo bound: for 3 it is 1, so only a low half of 0 is rejected.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (int k = 0; k < rows; ++k) {
      std::uint64_t product = static_cast<std::uint64_t>(draw()) * bound;
      while (static_cast<std::uint32_t>(product) < threshold) product = static_cast<std::uint64_t>(draw()) * bound;
      *out++ = static_cast<int>(product >> 32);
    }
  }
}

}  // namespace Zor
