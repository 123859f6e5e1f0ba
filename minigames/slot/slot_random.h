#pragma once

#include <cstdint>

#include "engine/fast_remainder.h"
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
        LibraryBelow(total, out, count);
        return;
      case RNGType::TwisterRandom:
        twister_.RangeMany(0, total - 1, out, count);
        return;
    }
    // No table, no engine source or an unknown source: cells that match nothing.
    for (int i = 0; i < count; ++i) out[i] = -1;
  }

  // The draws of a whole deck from the library generator or the twister: `rows` draws per reel,
  // for reel r from a table whose total is the divisor of totals[r] (at least 1), reel after reel
  // into out[0..reels x rows), as DrawMany(type, total, ...) would give them reel by reel. Another
  // source draws through DrawMany. kRows and kReels, when above 0, are rows and reels fixed at
  // compile time.
  template <int kRows = 0, int kReels = 0>
  void DrawDeck(RNGType type, const engine::FastRemainder* totals, int reels, int rows, int* __restrict out) {
    if (kRows > 0) rows = kRows;
    if (kReels > 0) reels = kReels;
    if (reels < 1 || rows < 1) return;
    const std::int64_t cells = static_cast<std::int64_t>(reels) * rows;
    constexpr int kBatch = 256;
    if (type == RNGType::TwisterRandom) {
      twister_.RangeRuns<kRows, kReels>(totals, reels, rows, out);
      return;
    }
    if (type != RNGType::LibraryRandom || cells > kBatch) {
      for (int r = 0; r < reels; ++r) DrawMany(type, static_cast<int>(totals[r].divisor()), out + r * rows, rows);
      return;
    }
    // One word per cell, unless a word is rejected: map them all, and only when one may have been
    // (its low half below the bound, a few in a billion) draw the deck again word by word from the
    // same words, then from the generator.
    std::uint32_t spare[kBatch];
    const std::uint32_t* words = library_.Words(static_cast<int>(cells), spare);
    const std::uint32_t* word = words;
    int* at = out;
    bool doubtful = false;
    #pragma GCC unroll 10
    for (int r = 0; r < reels; ++r) {
      const std::uint32_t bound = totals[r].divisor();
      #pragma GCC unroll 10
      for (int k = 0; k < rows; ++k) {
        const std::uint64_t product = static_cast<std::uint64_t>(word[k]) * bound;
        doubtful |= static_cast<std::uint32_t>(product) < bound;
        at[k] = static_cast<int>(product >> 32);
      }
      at += rows;
      word += rows;
    }
    if (doubtful) LibraryDeckAgain(totals, reels, rows, words, static_cast<int>(cells), out);
  }

  // The engine source's draws of a whole plan (engine::RangePlan) into out[0..plan.total()), as
  // DrawMany(EngineRandom, ...) would give them run by run; requires hasEngineSource().
  void DrawEnginePlan(const engine::RangePlan& plan, int* out) { engine_->DrawPlan(plan, out); }

  // The sources themselves, for tests that compare with their reference outputs.
  engine::MersenneTwister& library() { return library_; }
  MersenneTwister& twister() { return twister_; }

 private:
  // `count` draws of the library generator from [0, total), total > 0: multiply and shift,
  // rejecting the few words that would favour low values (Lemire's method), so every value of
  // [0, total) is equally likely, with a division only for a word that may be rejected. The words
  // are read in place, a run at a time.
  void LibraryBelow(int total, int* __restrict out, int count) {
    const auto bound = static_cast<std::uint32_t>(total);
    for (int i = 0; i < count;) {
      int words = 0;
      const std::uint32_t* word = library_.Next(count - i, words);
      for (int k = 0; k < words; ++k) {
        const std::uint64_t product = static_cast<std::uint64_t>(word[k]) * bound;
        const auto low = static_cast<std::uint32_t>(product);
        out[i] = static_cast<int>(product >> 32);
        // A rejected word's value is written over by the next; the words asked for never
        // outnumber the draws left, so i stays below count.
        i += low >= bound || low >= (0u - bound) % bound;
      }
    }
  }

  // The library's deck of DrawDeck drawn word by word: the words read first, then the generator's.
  void LibraryDeckAgain(const engine::FastRemainder* totals, int reels, int rows, const std::uint32_t* words, int count,
                        int* __restrict out);

  EngineSource* engine_;
  engine::MersenneTwister library_;  // default-constructed: std::mt19937's default seed
  MersenneTwister twister_;
};

}  // namespace Zor
