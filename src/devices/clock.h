// The BIOS tick clock (about 18.2 ticks a second).
#pragma once
#include <cstdint>

int32_t readTicks();
void delayTicks(int16_t n);
