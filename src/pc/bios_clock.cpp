// The BIOS tick count, derived from machine time: the timer's 1,193,182 Hz input divided by
// 65,536, counted in exact integer arithmetic so it never drifts. It is a plain 32-bit count that
// runs on past midnight instead of going back to 0.
#include "pc/bios_clock.h"

#include "pc/frame_clock.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr unsigned __int128 kTimerInputHz = 1'193'182;
constexpr unsigned __int128 kNanosPerTick = 65'536ull * 1'000'000'000ull;  // times the input Hz

uint32_t tickCountAtPowerOn = 0;

}  // namespace

void setTickCountAtPowerOn(uint32_t ticks) { tickCountAtPowerOn = ticks; }

uint32_t tickCountNow() {
  const uint64_t ticksSincePowerOn =
      static_cast<uint64_t>(host().now() * kTimerInputHz / kNanosPerTick);
  return static_cast<uint32_t>(tickCountAtPowerOn + ticksSincePowerOn);
}

uint32_t biosReadTickCount() {
  idleBriefly();
  return tickCountNow();
}

}  // namespace pc
