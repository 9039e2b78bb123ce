// Switching the machine on under a host: the one way every host, the simulator and the tests
// start the emulated PC.
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace pc {

struct PowerOnSettings {
  // false: the retrace bit never changes, so the game finds no retrace and never waits for one.
  bool retraceAvailable = true;
  // The BIOS tick count at power-on: the time of day on the window and the web page, a fixed
  // count on the headless host so that a run is the same every time.
  uint32_t tickCountAtPowerOn = 0;
};

// Installs `host` (nullptr: the built-in host), puts the whole machine back to power-on
// (resetMachine) and applies the settings.
void powerOn(Host* host, const PowerOnSettings& settings = {});

// The machine switched on under `host` for the guard's lifetime: the built-in host is back once
// the guard is gone, however its scope is left (a return, MachineStop or any other exception).
class PoweredOn {
 public:
  explicit PoweredOn(Host& host, const PowerOnSettings& settings = {});
  ~PoweredOn();
  PoweredOn(const PoweredOn&) = delete;
  PoweredOn& operator=(const PoweredOn&) = delete;
};

// The BIOS tick count at `seconds` after midnight, as a PC's clock starts it.
uint32_t tickCountAtTimeOfDay(double seconds);
// The seconds since the last local midnight, now: what a PC's BIOS reads from its real-time clock
// to start the tick count (the window and the web page power on at it).
double localTimeOfDay();

}  // namespace pc
