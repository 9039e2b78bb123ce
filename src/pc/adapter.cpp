// The display adapter: memory, registers and mode sets.
#include "pc/adapter.h"

#include <cstring>

#include "pc/adapter_state.h"
#include "pc/picture_changes.h"
#include "pc/text_grid.h"

namespace pc {

namespace {

AdapterState theAdapter;

// Clears a mode's memory as the BIOS mode set does: black graphics, or blank text cells of
// attribute 07h (light grey on black).
void clearMemoryFor(AdapterState& a, VideoMode mode) {
  switch (mode) {
    case VideoMode::Ega640x350:
      std::memset(a.planes, 0, sizeof a.planes);
      break;
    case VideoMode::Cga640x200:
      std::memset(a.b800, 0, sizeof a.b800);
      break;
    case VideoMode::Text80x25:
      for (int i = 0; i < kB800Bytes; i += 2) {
        a.b800[i] = 0x20;
        a.b800[i + 1] = 0x07;
      }
      break;
  }
}

// The register values a mode set leaves: write mode 0, set/reset off, bit mask FFh, start
// address 0, and the Map Mask the BIOS uses for the mode.
void loadModeRegisters(AdapterState& a, VideoMode mode) {
  std::memset(a.sequencer, 0, sizeof a.sequencer);
  std::memset(a.graphics, 0, sizeof a.graphics);
  std::memset(a.crtc, 0, sizeof a.crtc);
  a.sequencerIndex = a.graphicsIndex = a.crtcIndex = 0;
  switch (mode) {
    case VideoMode::Ega640x350: a.sequencer[2] = 0x0F; break;
    case VideoMode::Cga640x200: a.sequencer[2] = 0x01; break;
    case VideoMode::Text80x25: a.sequencer[2] = 0x03; break;
  }
  a.graphics[8] = 0xFF;  // bit mask
}

bool isKnownMode(VideoMode mode) {
  return mode == VideoMode::Text80x25 || mode == VideoMode::Cga640x200 ||
         mode == VideoMode::Ega640x350;
}

}  // namespace

AdapterState& adapterState() { return theAdapter; }

void adapterPortOut(uint16_t port, uint8_t value) {
  // The CRT controller's registers hold the start address, which moves the whole picture; the
  // others only steer stores.
  if (port == 0x3D5) notePictureChange();
  else noteAdapterWrite();
  AdapterState& a = theAdapter;
  switch (port) {
    case 0x3C4: a.sequencerIndex = value & 0x07; break;
    case 0x3C5: a.sequencer[a.sequencerIndex] = value; break;
    case 0x3CE: a.graphicsIndex = value & 0x0F; break;
    case 0x3CF: a.graphics[a.graphicsIndex] = value; break;
    case 0x3D4: a.crtcIndex = value & 0x1F; break;
    case 0x3D5: a.crtc[a.crtcIndex] = value; break;
    default: break;
  }
}

uint8_t adapterPortIn(uint16_t port) {
  const AdapterState& a = theAdapter;
  switch (port) {
    case 0x3C4: return a.sequencerIndex;
    case 0x3C5: return a.sequencer[a.sequencerIndex];
    case 0x3CE: return a.graphicsIndex;
    case 0x3CF: return a.graphics[a.graphicsIndex];
    case 0x3D4: return a.crtcIndex;
    case 0x3D5: return a.crtc[a.crtcIndex];
    default: return 0xFF;
  }
}

void adapterSetMode(VideoMode mode) {
  if (!isKnownMode(mode)) return;  // the machine's BIOS offers these three modes only
  notePictureChange();
  AdapterState& a = theAdapter;
  a.mode = mode;
  clearMemoryFor(a, mode);
  loadModeRegisters(a, mode);
  a.cursorRow = 0;
  a.cursorColumn = 0;
  textGridClear();
}

VideoMode adapterMode() { return theAdapter.mode; }

void resetAdapter() {
  notePictureChange();
  AdapterState& a = theAdapter;
  std::memset(a.planes, 0, sizeof a.planes);
  std::memset(a.b800, 0, sizeof a.b800);
  a.mode = VideoMode::Text80x25;
  adapterSetMode(VideoMode::Text80x25);  // the power-on BIOS sets the colour text mode
}

// The machine is switched on in the BIOS's colour text mode.
const struct PowerOn {
  PowerOn() { resetAdapter(); }
} powerOn;

}  // namespace pc
