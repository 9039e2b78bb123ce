// Polling the adapter's input status register for the vertical retrace.
#include "devices/retrace.h"

#include "devices/clock.h"
#include "pc/ports.h"

int16_t retraceUsable = 1;

namespace {

constexpr uint16_t kInputStatusPort = 0x3DA;  // bit 3: vertical retrace
constexpr uint8_t kVerticalRetraceBit = 0x08;

}  // namespace

void probeRetrace() {
  const int32_t deadline = readTicks() + 3;
  // Either state serves as the reference, since one change is enough to show that the bit moves.
  const uint8_t reference = pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit;
  for (;;) {
    if (readTicks() >= deadline) {
      retraceUsable = 0;
      return;
    }
    if ((pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit) != reference) return;
  }
}

void waitRetrace() {
  // With a bit that never changes, one of the loops below would spin for ever.
  if (retraceUsable == 0) return;
  // Lets a retrace in progress end first, so the second loop catches a fresh start.
  while (pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit) {
  }
  while (!(pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit)) {
  }
}

void resetRetrace() { retraceUsable = 1; }
