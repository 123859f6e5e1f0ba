#include "engine/mersenne_twister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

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

}  // namespace
