#include "engine/random.h"
#include "engine/fast_remainder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

using engine::Random;

// The first word of std::mt19937 from these seeds has its top 24 bits all set / all clear, so the
// first real draw must land exactly on the upper / lower bound.
constexpr std::uint32_t kSeedFirstRealIsTop = 14784396u;
constexpr std::uint32_t kSeedFirstRealIsBottom = 68341133u;

std::set<int> Collect(Random& r, int a, int b, int draws) {
  std::set<int> seen;
  for (int i = 0; i < draws; ++i) seen.insert(r.Range(a, b));
  return seen;
}

TEST(RandomRange, IntegerRangesGiveExactlyTheirValues) {
  struct Case {
    int a, b;
    std::set<int> values;
  };
  const std::vector<Case> cases = {
      {0, 2, {0, 1}},            // half-open: b never comes out
      {-3, 1, {-3, -2, -1, 0}},
      {7, 7, {7}},               // a == b gives a
      {5, 2, {3, 4, 5}},         // a > b: from (b, a]
      {0, -1, {0}},
      {INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
      {INT_MIN, INT_MIN + 1, {INT_MIN}},
      {INT_MAX, INT_MAX, {INT_MAX}},
      {INT_MIN, INT_MIN, {INT_MIN}},
      {INT_MAX, INT_MAX - 1, {INT_MAX}},
      {INT_MIN + 1, INT_MIN, {INT_MIN + 1}},
      {INT_MAX, INT_MAX - 2, {INT_MAX - 1, INT_MAX}},
      {INT_MIN, INT_MIN + 2, {INT_MIN, INT_MIN + 1}},
  };
  Random r(1234u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    EXPECT_EQ(Collect(r, c.a, c.b, 400), c.values);
  }
}

TEST(RandomRange, FullIntRangeStaysHalfOpenAndSpreads) {
  Random r(99u);
  int negatives = 0;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_NE(v, INT_MAX);
    if (v < 0) ++negatives;
  }
  EXPECT_GT(negatives, 9000);
  EXPECT_LT(negatives, 11000);

  // Reversed extremes: (INT_MIN, INT_MAX], so INT_MIN never comes out.
  for (int i = 0; i < 20000; ++i) ASSERT_NE(r.Range(INT_MAX, INT_MIN), INT_MIN);
}

TEST(RandomRange, SmallRangeIsRoughlyUniform) {
  Random r(5u);
  int counts[3] = {0, 0, 0};
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, 3)];
  for (int c : counts) {
    EXPECT_GT(c, kDraws / 3 - 600);
    EXPECT_LT(c, kDraws / 3 + 600);
  }
}

TEST(RandomReal, ClosedBoundsAreReachable) {
  {
    Random r(kSeedFirstRealIsTop);
    EXPECT_EQ(r.Value(), 1.0f);
  }
  {
    Random r(kSeedFirstRealIsTop);
    EXPECT_EQ(r.Range(2.5f, 7.5f), 7.5f);
  }
  {
    Random r(kSeedFirstRealIsTop);
    EXPECT_EQ(r.Range(7.5f, 2.5f), 7.5f);  // a > b: from [b, a]
  }
  {
    Random r(kSeedFirstRealIsBottom);
    EXPECT_EQ(r.Value(), 0.0f);
  }
  {
    Random r(kSeedFirstRealIsBottom);
    EXPECT_EQ(r.Range(-4.0f, 3.0f), -4.0f);
  }
}

TEST(RandomReal, DrawsStayInsideTheirBounds) {
  struct Case {
    float a, b;
  };
  const std::vector<Case> cases = {{-1.0f, 1.0f}, {3.0f, -2.0f}, {0.1f, 0.1000001f},
                                   {-3.0e38f, 3.0e38f}, {1.0e-30f, 2.0e-30f}};
  Random r(77u);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.a << "f, " << c.b << "f)");
    const float lo = std::fmin(c.a, c.b);
    const float hi = std::fmax(c.a, c.b);
    for (int i = 0; i < 2000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomReal, DegenerateBoundsGiveTheFirst) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Random r(3u);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(r.Range(kInf, 1.0f), kInf);
  EXPECT_EQ(r.Range(-1.0f, kInf), -1.0f);
  EXPECT_TRUE(std::isnan(r.Range(std::nanf(""), 1.0f)));
  EXPECT_EQ(r.Range(1.0f, std::nanf("")), 1.0f);
}

TEST(RandomSeed, SameSeedSameSequence) {
  Random a(42u);
  Random b(42u);
  Random other(43u);
  bool differs = false;
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) {
    const int ia = a.Range(0, 1000);
    ASSERT_EQ(ia, b.Range(0, 1000));
    const float fa = a.Range(-5.0f, 5.0f);
    ASSERT_EQ(fa, b.Range(-5.0f, 5.0f));
    first.push_back(fa);
    if (ia != other.Range(0, 1000)) differs = true;
    other.Range(-5.0f, 5.0f);
  }
  EXPECT_TRUE(differs);

  // Seed restarts a used generator at the same sequence.
  a.Seed(42u);
  for (int i = 0; i < 100; ++i) {
    a.Range(0, 1000);
    ASSERT_EQ(a.Range(-5.0f, 5.0f), first[static_cast<std::size_t>(i)]);
  }

  Random byDefault;
  Random explicitDefault(5489u);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(byDefault.Range(0, 1 << 30), explicitDefault.Range(0, 1 << 30));
}

TEST(RandomSeed, EveryDrawSpendsTheGeneratorWhateverItsBounds) {
  // The order of draws is behaviour: a one-value range must not shift the draws that follow.
  Random a(8u);
  Random b(8u);
  a.Range(7, 7);
  b.Range(0, 100);
  a.Range(2.0f, 2.0f);
  b.Value();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomScript, ScriptedValuesComeInOrderThenTheGeneratorResumes) {
  Random r(7u);
  Random reference(7u);
  r.Script({3, 1});
  r.Script({4});  // appends to what is queued
  r.ScriptReals({0.25f, 0.75f});
  EXPECT_EQ(r.ScriptedLeft(), 5u);

  EXPECT_EQ(r.Range(0, 10), 3);
  EXPECT_EQ(r.Value(), 0.25f);  // real and integer queues are separate
  EXPECT_EQ(r.Range(0, 10), 1);
  EXPECT_EQ(r.Range(0, 10), 4);
  EXPECT_EQ(r.ScriptedLeft(), 1u);
  EXPECT_EQ(r.Range(0.0f, 2.0f), 0.75f);
  EXPECT_EQ(r.ScriptedLeft(), 0u);

  // Scripted draws left the generator untouched: it carries on where a fresh one starts.
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(r.Range(0, 10), reference.Range(0, 10));
    ASSERT_EQ(r.Value(), reference.Value());
  }
}

TEST(RandomScript, OutOfRangeScriptedValuesAreClampedIntoTheDraw) {
  struct IntCase {
    int scripted, a, b, expected;
  };
  const std::vector<IntCase> ints = {
      {100, 0, 10, 9},  {10, 0, 10, 9},  {-5, 0, 10, 0},  {7, 5, 2, 5},
      {2, 5, 2, 3},     {42, 3, 3, 3},   {INT_MAX, INT_MIN, INT_MAX, INT_MAX - 1},
      {INT_MIN, INT_MAX, INT_MIN, INT_MIN + 1}, {6, 0, 10, 6},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE(testing::Message() << c.scripted << " into Range(" << c.a << ", " << c.b << ")");
    Random r;
    r.Script({c.scripted});
    EXPECT_EQ(r.Range(c.a, c.b), c.expected);
  }

  struct RealCase {
    float scripted, a, b, expected;
  };
  const std::vector<RealCase> reals = {
      {2.0f, 0.0f, 1.0f, 1.0f},   {-1.0f, 0.0f, 1.0f, 0.0f},
      {std::nanf(""), -2.0f, 1.0f, -2.0f},
      {std::numeric_limits<float>::infinity(), -1.0f, 1.0f, 1.0f},
      {0.0f, 4.0f, 3.0f, 3.0f},   {0.5f, 0.0f, 1.0f, 0.5f},
  };
  for (const RealCase& c : reals) {
    SCOPED_TRACE(testing::Message() << c.scripted << " into Range(" << c.a << "f, " << c.b << "f)");
    Random r;
    r.ScriptReals({c.scripted});
    EXPECT_EQ(r.Range(c.a, c.b), c.expected);
  }

  Random r;
  r.ScriptReals({1.5f});
  EXPECT_EQ(r.Value(), 1.0f);
}

TEST(RandomDrawCount, CountsEveryDrawAndNothingElse) {
  Random r;
  EXPECT_EQ(r.DrawCount(), 0);
  r.Script({1, 2});
  r.ScriptReals({0.5f});
  r.Seed(9u);
  EXPECT_EQ(r.DrawCount(), 0);  // queuing and seeding are not draws
  EXPECT_EQ(r.ScriptedLeft(), 3u);  // and seeding leaves the queue alone

  r.Range(0, 10);     // scripted
  r.Range(3, 3);      // a == b
  r.Range(0.0f, 1.0f);  // scripted real
  r.Value();
  r.Range(10, 0);
  EXPECT_EQ(r.DrawCount(), 5);

  EXPECT_EQ(r.ScriptedLeft(), 0u);
  r.Seed(1u);
  EXPECT_EQ(r.DrawCount(), 5);
}

}  // namespace

namespace {

// A run of draws gives what as many single draws give: values, words spent, scripted values and
// the count of draws, for ranges of every size (those over 2^31 values reject many words).
TEST(RandomRange, ARunOfDrawsGivesWhatSingleDrawsGive) {
  struct Case {
    int a, b;
  };
  const std::vector<Case> cases = {
      {0, 1},       {0, 2},        {0, 3},         {0, 132},         {0, 135},      {5, 5},
      {7, -3},      {-50, 77},     {0, 1 << 20},   {0, INT_MAX},     {INT_MIN, 1},  {INT_MIN, -1},
      {INT_MIN, 0}, {-1, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {0, 1000003}, {-7, 2147483000},
  };
  for (const Case& c : cases) {
    for (const std::vector<int>& script : {std::vector<int>{}, std::vector<int>{3, INT_MIN, 40}}) {
      Random single(91);
      Random run(91);
      single.Script(script);
      run.Script(script);
      std::vector<int> expected(2000);
      for (int& v : expected) v = single.Range(c.a, c.b);
      std::vector<int> drawn(2000);
      run.RangeMany(c.a, c.b, drawn.data(), 1500);
      run.RangeMany(c.a, c.b, drawn.data() + 1500, 500);
      ASSERT_EQ(drawn, expected) << c.a << ", " << c.b;
      EXPECT_EQ(run.DrawCount(), single.DrawCount());
      EXPECT_EQ(run.ScriptedLeft(), 0u);
      EXPECT_EQ(run.Range(0, INT_MAX), single.Range(0, INT_MAX)) << "the same words were spent";
    }
  }
  Random none(3);
  none.RangeMany(0, 10, nullptr, 0);
  EXPECT_EQ(none.DrawCount(), 0);
}

}  // namespace

namespace {

// The remainder by multiplication is the remainder, at the ends of the words and of the divisors.
TEST(FastRemainder, GivesTheRemainderOfEveryWord) {
  const std::vector<std::uint32_t> divisors = {1u, 2u, 3u, 7u, 132u, 641u, 65535u, 65536u, 6700417u,
                                               0x7fffffffu, 0x80000000u, 0x80000001u, 0xfffffffeu, 0xffffffffu};
  Random random(5);
  for (std::uint32_t d : divisors) {
    const engine::FastRemainder remainder(d);
    std::vector<std::uint32_t> words = {0u, 1u, d - 1u, d, d + 1u, 0xffffffffu, 0xfffffffeu, 0x80000000u, 0u - d};
    for (std::uint32_t m = 2; m < 6; ++m) words.push_back(d * m - 1u);
    for (int i = 0; i < 20000; ++i) words.push_back(static_cast<std::uint32_t>(random.Range(INT_MIN, INT_MAX)));
    for (std::uint32_t n : words) ASSERT_EQ(remainder.Of(n), n % d) << n << " mod " << d;
  }
  EXPECT_EQ(engine::FastRemainder().Of(12345u), 0u);
  // A small table of divisors remakes an entry that held another divisor.
  std::array<engine::FastRemainder, 4> table{};
  EXPECT_EQ(engine::FastRemainder::Cached(table, 9u).Of(100u), 1u);
  EXPECT_EQ(engine::FastRemainder::Cached(table, 5u).Of(100u), 0u);  // the same entry as 9
  EXPECT_EQ(engine::FastRemainder::Cached(table, 9u).Of(100u), 1u);
}

}  // namespace

namespace {

// A prepared plan draws what its runs drawn one after another give: values, words spent, scripted
// values (taken first, across the runs' borders) and the count of draws.
TEST(RandomRange, APlanDrawsWhatItsRunsDrawOneAfterAnother) {
  struct Run {
    int a, b, count;
  };
  const std::vector<std::vector<Run>> plans = {
      {{0, 133, 3}, {0, 133, 3}, {0, 135, 3}, {0, 132, 3}, {0, 133, 3}},
      {{0, 100, 4}, {0, 97, 4}, {0, 101, 4}, {0, 100, 4}, {0, 99, 4}, {0, 1000003, 4}},
      {{5, 5, 2}, {7, -3, 5}, {INT_MIN, INT_MAX, 3}, {-1, INT_MAX, 7}, {INT_MIN, 1, 2}},
      {{0, 1, 1}, {0, 10, 0}, {0, 2, 9}, {0, 10, -4}},
      {},
      // Runs of one count whose ranges reject many words.
      {{-1, INT_MAX, 3}, {0, (1 << 30) + 1, 3}, {5, -2147483000, 3}, {0, 135, 3}},
  };
  // The count shared by every run, when no run spans every word.
  const std::vector<int> equal_counts = {3, 4, 0, 0, 0, 3};
  for (std::size_t p = 0; p < plans.size(); ++p) {
    engine::RangePlan plan;
    int total = 0;
    for (const Run& run : plans[p]) {
      plan.Add(run.a, run.b, run.count);
      total += std::max(run.count, 0);
    }
    ASSERT_EQ(plan.total(), total);
    EXPECT_EQ(plan.equalCount(), equal_counts[p]) << "plan " << p;
    for (const std::vector<int>& script : {std::vector<int>{}, std::vector<int>{3, INT_MIN, 40, -8, 12}}) {
      Random by_runs(17);
      Random planned(17);
      by_runs.Script(script);
      planned.Script(script);
      for (int round = 0; round < 400; ++round) {
        std::vector<int> expected(static_cast<std::size_t>(total) + 1, 99);
        int* out = expected.data();
        for (const Run& run : plans[p]) {
          if (run.count < 1) continue;
          by_runs.RangeMany(run.a, run.b, out, run.count);
          out += run.count;
        }
        std::vector<int> drawn(static_cast<std::size_t>(total) + 1, 99);
        planned.RangeMany(plan, drawn.data());
        ASSERT_EQ(drawn, expected) << "plan " << p << ", round " << round;
        ASSERT_EQ(planned.DrawCount(), by_runs.DrawCount()) << "plan " << p;
        ASSERT_EQ(planned.ScriptedLeft(), by_runs.ScriptedLeft()) << "plan " << p;
      }
      EXPECT_EQ(planned.Range(0, INT_MAX), by_runs.Range(0, INT_MAX)) << "the same words were spent, plan " << p;
    }
  }
}

}  // namespace
