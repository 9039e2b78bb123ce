// The BIOS tick count, derived from machine time: the timer's 1,193,182 Hz input divided by
// 65,536, counted in exact integer arithmetic so it never drifts. It is a plain 32-bit count that
// runs on past midnight instead of going back to 0.
#include "pc/bios_clock.h"

#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr unsigned __int128 kTimerInputHz = 1'193'182;
constexpr unsigned __int128 kNanosPerTick = 65'536ull * 1'000'000'000ull;  // times the input Hz

uint32_t tickCountAtPowerOn = 0;

uint64_t ticksSincePowerOn(Nanos t) {
  return static_cast<uint64_t>(t * kTimerInputHz / kNanosPerTick);
}

uint32_t tickCountAt(Nanos t) {
  return static_cast<uint32_t>(tickCountAtPowerOn + ticksSincePowerOn(t));
}

// Tick n begins at the first nanosecond t with t * 1,193,182 >= n * 65,536 * 10^9.
Nanos tickCountChangeAfter(Nanos t) {
  const unsigned __int128 next = ticksSincePowerOn(t) + 1;
  return static_cast<Nanos>((next * kNanosPerTick + kTimerInputHz - 1) / kTimerInputHz);
}

}  // namespace

void setTickCountAtPowerOn(uint32_t ticks) { tickCountAtPowerOn = ticks; }

uint32_t tickCountNow() { return tickCountAt(host().now()); }

Nanos nextTickCountChange() { return tickCountChangeAfter(host().now()); }

uint32_t biosReadTickCount() {
  noteBusyRead(BusyRead::tickCount);
  idleBriefly();
  const Nanos t = host().now();
  noteTickCountSeen(tickCountChangeAfter(t));
  return tickCountAt(t);
}

}  // namespace pc
