// The game's one random source: a 32-bit linear congruential generator. Each draw sets
// seed := seed * 22695477 + 1 (mod 2^32) and returns bits 16..30 of the new seed (0..32767).
#pragma once
#include <cstdint>

#include "common/int16.h"

// The present seed; 1 at program start. Defined here so that a draw, made on every step of every
// falling ball, costs no call.
inline uint32_t rngState = 1;

inline void seedRng(uint16_t seed) { rngState = seed; }  // the upper half of the seed becomes 0

inline int16_t drawRandom() {  // 0..32767
  rngState = rngState * 22695477u + 1u;
  return i16((rngState >> 16) & 0x7FFFu);
}

// n draws compose to seed := mul * seed + add (mod 2^32). With these a batch of draws can be
// computed side by side from one seed instead of one after another.
struct DrawSteps {
  uint32_t mul, add;
};
constexpr DrawSteps drawSteps(uint32_t n) {
  DrawSteps steps{1u, 0u};
  for (uint32_t i = 0; i < n; ++i) {
    steps.mul = steps.mul * 22695477u;
    steps.add = steps.add * 22695477u + 1u;
  }
  return steps;
}
constexpr uint32_t seedAfter(uint32_t seed, DrawSteps steps) { return seed * steps.mul + steps.add; }
// The value a draw returns when it leaves the seed at `seed`.
constexpr int16_t drawnValue(uint32_t seed) { return i16((seed >> 16) & 0x7FFFu); }

// Moves the seed on by `draws` draws at once, as that many drawRandom calls would, the values
// unused.
void skipDraws(uint32_t draws);

// n mod d for a draw n (0..32767) and a divisor d from 1 to 32767, by a multiplication instead of
// a division: with m = floor((2^32 - 1) / d) + 1, floor(n m / 2^32) = floor(n / d) for every such
// n, as m / 2^32 exceeds 1 / d by less than 2^-32.
class DrawDivisor {
 public:
  explicit DrawDivisor(int16_t divisor)
      : divisor_(static_cast<uint32_t>(divisor)),
        multiplier_(UINT64_C(0xFFFFFFFF) / static_cast<uint32_t>(divisor) + 1) {}
  int16_t remainder(int16_t draw) const {
    const auto n = static_cast<uint32_t>(draw);
    const auto quotient = static_cast<uint32_t>((n * multiplier_) >> 32);
    return i16(n - quotient * divisor_);
  }

 private:
  uint32_t divisor_;
  uint64_t multiplier_;
};

inline void resetRng() { rngState = 1; }        // seed 1, as at program start
