#include "minigames/slot/slot_random.h"

namespace Zor {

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

}  // namespace Zor
