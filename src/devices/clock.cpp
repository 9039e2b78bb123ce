// The BIOS tick count and the one fixed pause counted in it.
#include "devices/clock.h"

#include "pc/bios_clock.h"

int32_t readTicks() { return static_cast<int32_t>(pc::biosReadTickCount()); }

// Lasts n - 1 to n tick periods, since the call may come at any point of the current tick.
void delayTicks(int16_t n) {
  const int32_t target = static_cast<int32_t>(static_cast<uint32_t>(readTicks()) +
                                              static_cast<uint32_t>(static_cast<int32_t>(n)));
  while (readTicks() < target) {
  }
}
