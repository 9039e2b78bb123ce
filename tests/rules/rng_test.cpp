#include "rules/rng.h"

#include <gtest/gtest.h>

namespace {

struct RngCase {
  uint16_t seed;
  int16_t draws[4];
};

// Each draw sets seed := seed * 22695477 + 1 (mod 2^32) and returns bits 16..30.
TEST(Rng, DrawsFollowTheGeneratorFromTheGivenSeed) {
  const RngCase cases[] = {
      {1, {346, 130, 10982, 1090}},
      {0xBEEF, {18778, 10384, 13226, 3628}},
  };
  for (const RngCase& c : cases) {
    seedRng(c.seed);
    for (int16_t expected : c.draws) EXPECT_EQ(drawRandom(), expected) << "seed " << c.seed;
  }
}

TEST(Rng, SeedingClearsTheUpperHalfAndDrawsStayBelow32768) {
  seedRng(0xFFFF);
  EXPECT_EQ(rngSeed(), 0xFFFFu);
  EXPECT_EQ(drawRandom(), 19674);  // bit 31 of the new seed 1289400780 is not returned
  for (int i = 0; i < 100000; ++i) {
    const int16_t n = drawRandom();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 32767);
  }
}

TEST(Rng, StartsAtSeedOne) {
  seedRng(77);
  resetRng();
  EXPECT_EQ(rngSeed(), 1u);
  EXPECT_EQ(drawRandom(), 346);
}

}  // namespace
