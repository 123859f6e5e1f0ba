#pragma once

#include <random>

#include "minigames/slot/mersenne_twister.h"
#include "minigames/slot/slot_enums.h"

namespace Zor {

// The three random sources of the reel draw. The library generator and the twister are made once,
// here, with their fixed seeds (the library's default seed, the twister's reference key), so their
// sequences are the same at every launch; the engine's draw is lent by the machine.
class SlotRandom {
 public:
  // The engine's integer range draw, [lo, hi) with lo when lo == hi (engine::Random::Range).
  class EngineSource {
   public:
    virtual ~EngineSource() = default;
    virtual int Range(int lo, int hi) = 0;
  };

  // engine may be null: the engine source then draws -1 (a cell that matches nothing).
  explicit SlotRandom(EngineSource* engine = nullptr) : engine_(engine) {}

  void SetEngineSource(EngineSource* engine) { engine_ = engine; }
  bool hasEngineSource() const { return engine_ != nullptr; }

  // A value for a table of `total`: EngineRandom and LibraryRandom from [0, total), TwisterRandom
  // from the closed [0, total - 1]; -1 for another source. A total of 0 or less gives -1 without
  // drawing.
  int Draw(RNGType type, int total);

  // The sources themselves, for tests that compare with their reference outputs.
  std::default_random_engine& library() { return library_; }
  MersenneTwister& twister() { return twister_; }

 private:
  EngineSource* engine_;
  std::default_random_engine library_;
  MersenneTwister twister_;
};

}  // namespace Zor
