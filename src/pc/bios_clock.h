// The BIOS tick count at 0040:006Ch: a 32-bit count at 1,193,182 / 65,536 Hz (about 18.2 a
// second). It starts at the time of day on the window host, at --start-ticks on the headless host,
// and counts on monotonically (it does not go back to 0 at midnight).
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace pc {

void setTickCountAtPowerOn(uint32_t ticks);
// A read of the count by the game: lets a little machine time pass, as a busy-wait read costs.
uint32_t biosReadTickCount();
// The count at the present machine time, without the cost (for hosts and the state file).
uint32_t tickCountNow();
// The machine time at which the count next moves on from its present value.
Nanos nextTickCountChange();

}  // namespace pc
