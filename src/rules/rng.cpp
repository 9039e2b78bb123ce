// The game's one random source.
#include "rules/rng.h"

namespace {
uint32_t seed = 1;  // 1 at program start
}

void seedRng(uint16_t value) { seed = value; }

int16_t drawRandom() {
  seed = seed * 22695477u + 1u;
  return static_cast<int16_t>((seed >> 16) & 0x7FFFu);
}

uint32_t rngSeed() { return seed; }

void resetRng() { seed = 1; }
