#pragma once

#include <cstdint>

#include "engine/mersenne_twister.h"
#include "engine/range_plan.h"
#include "minigames/slot/mersenne_twister.h"
#include "minigames/slot/slot_enums.h"

namespace Zor {

// The three random sources of the reel draw. The library generator (the standard library's Mersenne
// Twister, std::mt19937, whose very words the engine's MT19937 gives from the same seed) and the
// twister are made once, here, with their fixed seeds (the library's default seed, the twister's
// reference key), so their sequences are the same at every launch; the engine's draw is lent by the
// machine.
class SlotRandom {
 public:
  // The engine's integer range draw, [lo, hi) with lo when lo == hi (engine::Random::Range).
  class EngineSource {
   public:
    virtual ~EngineSource() = default;
    virtual int Range(int lo, int hi) = 0;
    // `count` draws of Range(lo, hi) into out, in order; a source with a faster run of draws
    // overrides it.
    virtual void RangeMany(int lo, int hi, int* out, int count) {
      for (int i = 0; i < count; ++i) out[i] = Range(lo, hi);
    }
    // The draws of every run of plan in turn, into out[0..plan.total()), as RangeMany would give
    // them run by run; a source that can draw a whole plan in one call overrides it.
    virtual void DrawPlan(const engine::RangePlan& plan, int* out) {
      for (const engine::RangePlan::Run& run : plan.runs()) {
        RangeMany(run.a, run.b, out, run.count);
        out += run.count;
      }
    }
  };

  // engine may be null: the engine source then draws -1 (a cell that matches nothing).
  explicit SlotRandom(EngineSource* engine = nullptr) : engine_(engine) {}

  void SetEngineSource(EngineSource* engine) { engine_ = engine; }
  bool hasEngineSource() const { return engine_ != nullptr; }

  // A value for a table of `total`: EngineRandom and LibraryRandom from [0, total), TwisterRandom
  // from the closed [0, total - 1]; -1 for another source. A total of 0 or less gives -1 without
  // drawing.
  int Draw(RNGType type, int total);

  // Fills out[0..count) with draws for a table of `total`, as `count` calls of Draw would.
  void DrawMany(RNGType type, int total, int* __restrict out, int count) {
    const bool drawn = total > 0 && (type != RNGType::EngineRandom || engine_);
    switch (drawn ? type : static_cast<RNGType>(-1)) {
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
    // No table, no engine source or an unknown source: cells that match nothing.
    for (int i = 0; i < count; ++i) out[i] = -1;
  }

  // The engine source's draws of a whole plan (engine::RangePlan) into out[0..plan.total()), as
  // DrawMany(EngineRandom, ...) would give them run by run; requires hasEngineSource().
  void DrawEnginePlan(const engine::RangePlan& plan, int* out) { engine_->DrawPlan(plan, out); }

  // The sources themselves, for tests that compare with their reference outputs.
  engine::MersenneTwister& library() { return library_; }
  MersenneTwister& twister() { return twister_; }

 private:
  // A draw of the library generator from [0, total), total > 0: multiply and shift, rejecting the
  // few words that would favour low values (Lemire's method), so every value of [0, total) is
  // equally likely, with a division only on a rejection.
  int LibraryBelow(int total) {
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

  EngineSource* engine_;
  engine::MersenneTwister library_;  // default-constructed: std::mt19937's default seed
  MersenneTwister twister_;
};

}  // namespace Zor
