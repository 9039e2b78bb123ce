#include "pc/ports.h"

#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/speaker.h"

namespace pc {
namespace {

// The adapter's index and data ports: the sequencer's, the graphics controller's and the CRT
// controller's.
bool isAdapterPort(uint16_t port) {
  switch (port) {
    case 0x3C4:
    case 0x3C5:
    case 0x3CE:
    case 0x3CF:
    case 0x3D4:
    case 0x3D5:
      return true;
    default:
      return false;
  }
}

}  // namespace

void outPortByte(uint16_t port, uint8_t value) {
  noteMachineActivity();
  switch (port) {
    case 0x42:
    case 0x43:
      timerPortOut(port, value);
      break;
    case 0x61:
      speakerPortOut(value);
      break;
    default:
      if (isAdapterPort(port)) adapterPortOut(port, value);  // nothing else is connected
      break;
  }
}

void outPortWord(uint16_t port, uint16_t value) {
  outPortByte(port, static_cast<uint8_t>(value & 0xFF));
  outPortByte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t inPortByte(uint16_t port) {
  switch (port) {
    case 0x61:
      return speakerPortIn();
    case 0x3DA:
      return readInputStatus();
    default:
      // Nothing else is connected: an open bus reads as all ones.
      return isAdapterPort(port) ? adapterPortIn(port) : uint8_t{0xFF};
  }
}

}  // namespace pc
