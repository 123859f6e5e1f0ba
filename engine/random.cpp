#include "engine/random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// `count` draws into out of lo + word mod the remainder's divisor, each from the next word below
// `limit` (the words at or above it are skipped), read from the generator's words in place.
void DrawBelow(MersenneTwister& generator, std::uint64_t limit, const FastRemainder& remainder, std::int64_t lo,
               int* __restrict out, int count) {
  int i = 0;
  while (i < count) {
    int words = 0;
    const std::uint32_t* word = generator.Next(count - i, words);
    // Every word is mapped and written; a skipped word's value is written over by the next, and
    // the words asked for never outnumber the draws left, so i stays below count.
    for (int k = 0; k < words; ++k) {
      out[i] = static_cast<int>(lo + remainder.Of(word[k]));
      i += word[k] < limit;
    }
  }
}

// The draws of a plan from one word each; returns whether a word was at or above its run's limit
// (the values are then to be drawn again).
bool DrawRuns(const RangePlan& plan, const std::uint32_t* word, int* __restrict out) {
  bool skipped = false;
  for (const RangePlan::Run& run : plan.runs()) {
    const std::int64_t lo = run.lo;
    if (run.whole) {
      for (int i = 0; i < run.count; ++i) out[i] = static_cast<int>(lo + static_cast<std::int64_t>(word[i]));
    } else {
      const FastRemainder remainder = run.remainder;
      for (int i = 0; i < run.count; ++i) {
        out[i] = static_cast<int>(lo + remainder.Of(word[i]));
        skipped |= word[i] >= run.limit;
      }
    }
    out += run.count;
    word += run.count;
  }
  return skipped;
}

// The same for a plan whose runs all have kCount draws and none spans every word, from one word
// each.
template <int kCount>
bool DrawEqualRuns(const RangePlan& plan, const std::uint32_t* word, int* __restrict out) {
  bool skipped = false;
  for (const RangePlan::Run& run : plan.runs()) {
    const std::int64_t lo = run.lo;
    const FastRemainder remainder = run.remainder;
    const std::uint64_t limit = run.limit;
    #pragma GCC unroll 8
    for (int i = 0; i < kCount; ++i) {
      out[i] = static_cast<int>(lo + remainder.Of(word[i]));
      skipped |= word[i] >= limit;
    }
    out += kCount;
    word += kCount;
  }
  return skipped;
}

}  // namespace

Random::Random(std::uint32_t seed) : generator_(seed) {}

void Random::Seed(std::uint32_t seed) { generator_.Seed(seed); }

int Random::Range(int a, int b) {
  CountDraw();
  // b - 1 and b + 1 cannot overflow: b > a >= INT_MIN on the first side, b < a <= INT_MAX on the other.
  const int lo = a <= b ? a : b + 1;
  const int hi = a < b ? b - 1 : a;
  if (!scripted_ints_.empty()) {
    const int v = scripted_ints_.front();
    scripted_ints_.pop_front();
    return std::clamp(v, lo, hi);
  }
  // A generator word is spent even for a one-value range, so the sequence after a call does not
  // depend on its bounds.
  return Uniform(lo, hi);
}

void Random::RangeMany(int a, int b, int* __restrict out, int count) {
  int i = 0;
  for (; i < count && !scripted_ints_.empty(); ++i) out[i] = Range(a, b);
  if (i >= count) return;
  const int left = count - i;
  draw_count_ = left > INT_MAX - draw_count_ ? INT_MAX : draw_count_ + left;
  const int lo = a <= b ? a : b + 1;
  const int hi = a < b ? b - 1 : a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
  if (span >= kWords) {
    for (; i < count; ++i) out[i] = static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(generator_()));
    return;
  }
  // The same words as Uniform: the limit is 2^32 - 2^32 mod span, where 2^32 mod span is
  // (2^32 - span) mod span in 32 bits.
  const auto divisor = static_cast<std::uint32_t>(span);
  const FastRemainder& remainder = FastRemainder::Cached(remainders_, divisor);
  const std::uint64_t limit = kWords - remainder.Of(0u - divisor);
  DrawBelow(generator_, limit, remainder, lo, out + i, count - i);
}

void Random::RangeMany(const RangePlan& plan, int* __restrict out) {
  if (!scripted_ints_.empty()) {
    // Scripted values go to the first draws, whichever runs they fall in.
    for (const RangePlan::Run& run : plan.runs()) {
      RangeMany(run.a, run.b, out, run.count);
      out += run.count;
    }
    return;
  }
  const int total = plan.total();
  draw_count_ = total > INT_MAX - draw_count_ ? INT_MAX : draw_count_ + total;
  constexpr int kBatch = 256;
  if (total <= kBatch) {
    // One word per draw, unless a word is skipped: map them all, and only when one was (a few in
    // a billion for a table's total) draw the plan again from the same words, then from the
    // generator.
    std::uint32_t spare[kBatch];
    const std::uint32_t* words = generator_.Words(total, spare);
    bool skipped = false;
    switch (plan.equalCount()) {
      case 1: skipped = DrawEqualRuns<1>(plan, words, out); break;
      case 2: skipped = DrawEqualRuns<2>(plan, words, out); break;
      case 3: skipped = DrawEqualRuns<3>(plan, words, out); break;
      case 4: skipped = DrawEqualRuns<4>(plan, words, out); break;
      case 5: skipped = DrawEqualRuns<5>(plan, words, out); break;
      case 6: skipped = DrawEqualRuns<6>(plan, words, out); break;
      case 7: skipped = DrawEqualRuns<7>(plan, words, out); break;
      default: skipped = DrawRuns(plan, words, out); break;
    }
    if (!skipped) return;
    // The words read in place are all read before the generator draws (and may renew them).
    int next = 0;
    const auto draw = [&]() -> std::uint64_t { return next < total ? words[next++] : generator_(); };
    for (const RangePlan::Run& run : plan.runs()) {
      const std::int64_t lo = run.lo;
      for (int i = 0; i < run.count; ++i) {
        std::uint64_t value = draw();
        if (!run.whole) {
          while (value >= run.limit) value = draw();
          value = run.remainder.Of(static_cast<std::uint32_t>(value));
        }
        out[i] = static_cast<int>(lo + static_cast<std::int64_t>(value));
      }
      out += run.count;
    }
    return;
  }
  for (const RangePlan::Run& run : plan.runs()) {
    const std::int64_t lo = run.lo;
    if (run.whole) {
      for (int i = 0; i < run.count; ++i) out[i] = static_cast<int>(lo + static_cast<std::int64_t>(generator_()));
    } else {
      DrawBelow(generator_, run.limit, run.remainder, lo, out, run.count);
    }
    out += run.count;
  }
}

float Random::Range(float a, float b) {
  CountDraw();
  const bool finite = std::isfinite(a) && std::isfinite(b);
  const float lo = finite ? std::min(a, b) : a;
  const float hi = finite ? std::max(a, b) : a;
  if (!scripted_reals_.empty()) {
    const float v = scripted_reals_.front();
    scripted_reals_.pop_front();
    if (!finite) return a;
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
  }
  if (!finite) {
    generator_();  // still one word per draw, as for any other bounds
    return a;
  }
  return UniformReal(lo, hi);
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Script(std::vector<int> ints) {
  scripted_ints_.insert(scripted_ints_.end(), ints.begin(), ints.end());
}

void Random::ScriptReals(std::vector<float> reals) {
  scripted_reals_.insert(scripted_reals_.end(), reals.begin(), reals.end());
}

std::size_t Random::ScriptedLeft() const { return scripted_ints_.size() + scripted_reals_.size(); }

int Random::DrawCount() const { return draw_count_; }

void Random::CountDraw() {
  if (draw_count_ < INT_MAX) ++draw_count_;
}

int Random::Uniform(int lo, int hi) {
  // The span is at most 2^32, so 64-bit arithmetic holds it and lo + offset.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
  std::uint64_t word = generator_();
  if (span < kWords) {
    // Rejecting the top partial block keeps every value equally likely.
    const std::uint64_t limit = kWords - kWords % span;
    while (word >= limit) word = generator_();
    word %= span;
  }
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(word));
}

float Random::UniformReal(float lo, float hi) {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both 0 and 1 reachable.
  constexpr double kTop = 16777215.0;
  const double u = static_cast<double>(generator_() >> 8) / kTop;
  const double lo_d = lo;
  const double v = lo_d + (static_cast<double>(hi) - lo_d) * u;
  return std::clamp(static_cast<float>(v), lo, hi);
}

}  // namespace engine
