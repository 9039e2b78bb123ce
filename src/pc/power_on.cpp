// Power-on under a host, and the guard that takes the host away again.
#include "pc/power_on.h"

#include "pc/bios_clock.h"
#include "pc/frame_clock.h"

namespace pc {

void powerOn(Host* host, const PowerOnSettings& settings) {
  setHost(host);
  resetMachine();
  setRetraceAvailable(settings.retraceAvailable);
  setTickCountAtPowerOn(settings.tickCountAtPowerOn);
}

PoweredOn::PoweredOn(Host& host, const PowerOnSettings& settings) { powerOn(&host, settings); }

PoweredOn::~PoweredOn() { setHost(nullptr); }

uint32_t tickCountAtTimeOfDay(double seconds) {
  return static_cast<uint32_t>(seconds * 1193182.0 / 65536.0);
}

}  // namespace pc
