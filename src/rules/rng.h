// The game's one random source: a 32-bit linear congruential generator. Each draw sets
// seed := seed * 22695477 + 1 (mod 2^32) and returns bits 16..30 of the new seed (0..32767).
#pragma once
#include <cstdint>

void seedRng(uint16_t seed);   // the upper half of the seed becomes 0
int16_t drawRandom();          // 0..32767
uint32_t rngSeed();            // the present seed (for tests)
void resetRng();               // seed 1, as at program start
