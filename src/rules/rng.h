// The game's one random source: a 32-bit linear congruential generator. Each draw sets
// seed := seed * 22695477 + 1 (mod 2^32) and returns bits 16..30 of the new seed (0..32767).
#pragma once
#include <cstdint>

// The present seed; 1 at program start. Defined here so that a draw, made on every step of every
// falling ball, costs no call.
inline uint32_t rngState = 1;

inline void seedRng(uint16_t seed) { rngState = seed; }  // the upper half of the seed becomes 0

inline int16_t drawRandom() {  // 0..32767
  rngState = rngState * 22695477u + 1u;
  return static_cast<int16_t>((rngState >> 16) & 0x7FFFu);
}

// Moves the seed on by `draws` draws at once, as that many drawRandom calls would, the values
// unused.
void skipDraws(uint32_t draws);

inline uint32_t rngSeed() { return rngState; }  // the present seed (for tests)
inline void resetRng() { rngState = 1; }        // seed 1, as at program start
