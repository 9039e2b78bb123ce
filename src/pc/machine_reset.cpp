// The whole machine back to power-on: what every power-on (power_on.cpp) runs first.
#include "pc/adapter.h"
#include "pc/dos_files.h"
#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/speaker.h"

namespace pc {

void resetMachine() {
  rewindBuiltInClock();  // first: the other parts take their start from the clock
  resetFrameClock();
  resetAdapter();
  keyboardClear();
  resetSpeaker();
  resetMouseDriver();
  resetDosFiles();
  resetIdleWatch();
}

}  // namespace pc
