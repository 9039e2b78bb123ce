#include "rules/rng.h"

#include <gtest/gtest.h>

#include <vector>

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
  EXPECT_EQ(rngState, 0xFFFFu);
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
      const uint32_t drawn = rngState;
      rngState = start;
      skipDraws(n);
      EXPECT_EQ(rngState, drawn) << start << " " << n;
    }
  }
}

// The remainder by multiplication is the remainder, for every draw and every divisor the game can
// use (and a few beyond: the powers of two and the largest).
TEST(Rng, RemainderOfADrawIsExact) {
  std::vector<int16_t> divisors;
  for (int16_t d = 1; d <= 64; ++d) divisors.push_back(d);
  for (const int d : {128, 1000, 4096, 16384, 32767}) divisors.push_back(static_cast<int16_t>(d));
  for (const int16_t d : divisors) {
    const DrawDivisor divisor(d);
    for (int n = 0; n <= 32767; ++n) {
      ASSERT_EQ(divisor.remainder(static_cast<int16_t>(n)), n % d) << n << " mod " << d;
    }
  }
}

TEST(Rng, StartsAtSeedOne) {
  seedRng(77);
  resetRng();
  EXPECT_EQ(rngState, 1u);
  EXPECT_EQ(drawRandom(), 346);
}

}  // namespace
