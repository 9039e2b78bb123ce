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

// Skipping n draws leaves the seed where n draws would, whatever n and the seed's upper half.
TEST(Rng, SkippingDrawsLandsWhereDrawingThemDoes) {
  for (const uint32_t start : {1u, 0xBEEFu, 0xFFFFFFFFu, 0x80000001u}) {
    for (const uint32_t n : {0u, 1u, 2u, 3u, 204u, 1000u, 65537u}) {
      rngState = start;
      for (uint32_t i = 0; i < n; ++i) drawRandom();
      const uint32_t drawn = rngSeed();
      rngState = start;
      skipDraws(n);
      EXPECT_EQ(rngSeed(), drawn) << start << " " << n;
    }
  }
}

TEST(Rng, StartsAtSeedOne) {
  seedRng(77);
  resetRng();
  EXPECT_EQ(rngSeed(), 1u);
  EXPECT_EQ(drawRandom(), 346);
}

}  // namespace
