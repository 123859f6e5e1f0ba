#include "engine/mersenne_twister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Seeded by a word, the generator gives the words of std::mt19937 seeded by it.
TEST(MersenneTwister, GivesTheWordsOfTheStandardGenerator) {
  for (std::uint32_t seed : {0u, 1u, 5489u, 20261227u, 0x80000000u, 0xffffffffu}) {
    engine::MersenneTwister ours(seed);
    std::mt19937 standard(seed);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ours(), standard()) << seed << " at " << i;
    ours.Seed(seed + 7);
    standard.seed(seed + 7);
    for (int i = 0; i < 1300; ++i) ASSERT_EQ(ours(), standard()) << seed + 7 << " at " << i;
  }
  // The standard's check value: the 10000th word from the default seed.
  engine::MersenneTwister fresh;
  for (int i = 1; i < 10000; ++i) fresh();
  EXPECT_EQ(fresh(), 4123659995u);
}

// Words read in place, in runs of any length and across the renewals of the state, are the
// generator's words in order, mixed with single draws.
TEST(MersenneTwister, RunsOfWordsReadInPlaceAreItsNextWords) {
  engine::MersenneTwister ours(20261227u);
  std::mt19937 standard(20261227u);
  std::vector<std::uint32_t> spare(2000);
  int step = 0;
  for (const int length : {1, 7, 0, 623, 624, 625, 1, 2000, 15, 1248, 3, 620, 5}) {
    // Words with a spare buffer (used when the run crosses a renewal), then Next, then single draws.
    const std::uint32_t* words = ours.Words(length, spare.data());
    for (int i = 0; i < length; ++i) ASSERT_EQ(words[i], standard()) << "Words(" << length << ") at " << i << ", step " << step;
    int count = -1;
    const std::uint32_t* next = ours.Next(length, count);
    ASSERT_GE(count, length > 0 ? 1 : 0);
    ASSERT_LE(count, length);
    for (int i = 0; i < count; ++i) ASSERT_EQ(next[i], standard()) << "Next(" << length << ") at " << i << ", step " << step;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ours(), standard()) << "step " << step;
    ++step;
  }
  // Asking for no words, or fewer than none, draws nothing.
  int count = -1;
  ours.Next(0, count);
  EXPECT_EQ(count, 0);
  ours.Next(-5, count);
  EXPECT_EQ(count, 0);
  ours.Words(0, spare.data());
  EXPECT_EQ(ours(), standard());
}

}  // namespace
