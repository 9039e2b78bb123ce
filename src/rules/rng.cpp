// The game's one random source.
#include "rules/rng.h"

// n draws compose to seed := A_n * seed + C_n, with A_n = a^n and C_n = 1 + a + ... + a^(n-1)
// (mod 2^32); the pair for n is built from the pairs for the powers of two in n.
void skipDraws(uint32_t draws) {
  uint32_t stepMul = 22695477u, stepAdd = 1u;  // the pair for the present power of two
  uint32_t mul = 1u, add = 0u;                 // the pair built so far
  for (; draws != 0; draws >>= 1) {
    if (draws & 1u) {
      mul = mul * stepMul;
      add = add * stepMul + stepAdd;
    }
    stepAdd = stepAdd * (stepMul + 1u);
    stepMul = stepMul * stepMul;
  }
  rngState = rngState * mul + add;
}
