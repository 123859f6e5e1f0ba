#include "minigames/slot/slot_random.h"

#include <cstdint>

namespace Zor {

int SlotRandom::LibraryBelow(int total) {
  // Multiply and shift, rejecting the few words that would favour low values (Lemire's method):
  // every value of [0, total) is equally likely, with a division only on a rejection.
  const auto bound = static_cast<std::uint32_t>(total);
  std::uint64_t product = static_cast<std::uint64_t>(library_()) * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(library_()) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

int SlotRandom::Draw(RNGType type, int total) {
  if (total <= 0) return -1;
  switch (type) {
    case RNGType::EngineRandom:
      return engine_ ? engine_->Range(0, total) : -1;
    case RNGType::LibraryRandom:
      return LibraryBelow(total);
    case RNGType::TwisterRandom:
      return twister_.Range(0, total - 1);
  }
  return -1;
}

void SlotRandom::DrawMany(RNGType type, int total, int* out, int count) {
  if (total <= 0 || (type == RNGType::EngineRandom && !engine_) ||
      (type != RNGType::EngineRandom && type != RNGType::LibraryRandom && type != RNGType::TwisterRandom)) {
    for (int i = 0; i < count; ++i) out[i] = -1;
    return;
  }
  // One test of the source for the whole run of draws.
  switch (type) {
    case RNGType::EngineRandom:
      engine_->RangeMany(0, total, out, count);
      return;
    case RNGType::LibraryRandom:
      for (int i = 0; i < count; ++i) out[i] = LibraryBelow(total);
      return;
    case RNGType::TwisterRandom:
      twister_.RangeMany(0, total - 1, out, count);
      return;
  }
}

}  // namespace Zor
