// Keyboard polling: one key code, or 0 when no key waits. An extended key arrives as 0 and then
// its scan code, so F1..F10 read as ";".."D" and the cursor keys as capital letters.
#pragma once
#include <cstdint>

int16_t pollKey();
