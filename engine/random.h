#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/fast_remainder.h"
#include "engine/mersenne_twister.h"
#include "engine/range_plan.h"

namespace engine {

// The engine's random generator: MT19937 underneath (the words of std::mt19937 from the same seed),
// mapped to results by the engine's own arithmetic, so a seed gives the same sequence with every
// standard library.
//
// Every call of Range or Value is one draw: it counts in DrawCount and takes one scripted value
// when one is queued for its kind (integer or real), whatever its bounds, so the order of draws
// does not depend on the arguments. Tests script results to fix that order.
class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u);

  // Restarts the generator from seed. Scripted values and DrawCount are left as they are.
  void Seed(std::uint32_t seed);

  // An integer from [a, b): a when a == b. When a > b the draw comes from (b, a], so that the
  // first argument stays an end of the range. Any pair of ints is valid, up to Range(INT_MIN, INT_MAX).
  int Range(int a, int b);

  // Fills out[0..count) with what `count` calls of Range(a, b) would give, in order: the same
  // values from the same generator words, scripted values taken first, and the same DrawCount. The
  // remainder of every draw comes from a multiplication prepared once for the range.
  void RangeMany(int a, int b, int* __restrict out, int count);

  // Fills out[0..plan.total()) with what RangeMany would give for each of the plan's runs in
  // turn: the same values, generator words, scripted values and DrawCount, with the scripted
  // queue checked and the draws counted once for the whole plan.
  void RangeMany(const RangePlan& plan, int* __restrict out);

  // A real from the closed range [a, b]; both ends can come out. When a > b, from [b, a].
  // A bound that is not finite gives a (no range to draw from); the draw still counts.
  float Range(float a, float b);

  // A real from the closed range [0, 1].
  float Value();

  // Queues results for the next integer draws, after any still queued. A queued value is clamped
  // into the range of the draw that takes it, so a wrong script cannot break a caller's invariant.
  // A draw that takes a queued value leaves the generator untouched.
  void Script(std::vector<int> ints);
  // The same for real draws (Range(float, float) and Value); a NaN is taken as the low bound.
  void ScriptReals(std::vector<float> reals);
  // Queued integer and real results not yet taken, together.
  std::size_t ScriptedLeft() const;

  // Integer and real draws made since construction (saturates at INT_MAX).
  int DrawCount() const;

 private:
  // One generator word mapped uniformly onto the closed range [lo, hi] (lo <= hi).
  int Uniform(int lo, int hi);
  float UniformReal(float lo, float hi);
  void CountDraw();

  MersenneTwister generator_;
  std::array<FastRemainder, 8> remainders_{};  // for RangeMany
  std::deque<int> scripted_ints_;
  std::deque<float> scripted_reals_;
  int draw_count_ = 0;
};

}  // namespace engine
