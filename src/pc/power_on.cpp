// Power-on under a host, and the guard that takes the host away again.
#include "pc/power_on.h"

#include <ctime>

#include "pc/bios_clock.h"
#include "pc/frame_clock.h"

namespace pc {

void powerOn(Host* host, const PowerOnSettings& settings) {
  setHost(host);
  resetMachine();
  // Applied after the reset, which puts the whole machine back to power-on, so the program starts
  // with them.
  setRetraceAvailable(settings.retraceAvailable);
  setTickCountAtPowerOn(settings.tickCountAtPowerOn);
}

PoweredOn::PoweredOn(Host& host, const PowerOnSettings& settings) { powerOn(&host, settings); }

// Goes back to the built-in host, not to one installed earlier, so these guards do not nest.
PoweredOn::~PoweredOn() { setHost(nullptr); }

uint32_t tickCountAtTimeOfDay(double seconds) {
  // A tick is 65536 timer counts; the cast drops the fraction, so 3600 seconds give 65543.
  return static_cast<uint32_t>(seconds * 1193182.0 / 65536.0);
}

double localTimeOfDay() {
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace pc
