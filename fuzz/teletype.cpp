// Fuzz target: the BIOS teletype and the game's text output in the three video modes.
//
// The input is a program of small operations: set a mode (3, 6 or 10h), put the BIOS cursor
// anywhere (also far off the screen), write bytes through the teletype in any colour (bit 7 set
// too), go through the game's own cursor, string and number output with any 16-bit values, colour
// text-mode rows, move the CRTC start address. After each one the cursor must be on the screen;
// at the end the text grid is read and the state written, and now and then the frame rendered, as
// the hosts and the state file do.
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "common/board.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "pc/adapter.h"
#include "pc/bios_video.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/power_on.h"
#include "pc/render.h"
#include "pc/state_report.h"
#include "pc/text_grid.h"
#include "shell/game_records.h"
#include "shell/program.h"

namespace {

constexpr uint8_t kModes[3] = {0x03, 0x06, 0x10};
uint32_t frame[pc::kMaxFrameWidth * pc::kMaxFrameHeight];

struct Input {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool done() const { return pos >= size; }
  uint8_t byte() { return pos < size ? data[pos++] : 0; }
  int16_t word() {
    const uint8_t low = byte();
    return static_cast<int16_t>(low | byte() << 8);
  }
};

void checkCursor() {
  uint8_t row = 0, column = 0;
  pc::biosReadCursor(row, column);
  if (row < 25 && column < 80) return;
  std::fprintf(stderr, "cursor off the screen: row %d column %d\n", row, column);
  std::abort();
}

void setMode(uint8_t selector) {
  const uint8_t mode = kModes[selector % 3];
  gameState.videoType = mode == 0x06 ? CGA : VGA;
  pc::biosSetVideoMode(mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Input in{data, size};
  pc::powerOn(nullptr);
  resetGameRecords();
  setMode(in.byte());
  char text[17];
  while (!in.done()) {
    const uint8_t op = in.byte();
    switch (op % 9) {
      case 0:
        setMode(in.byte());
        break;
      case 1: {
        const uint8_t row = in.byte();
        pc::biosSetCursor(row, in.byte());
        break;
      }
      case 2:
      case 3: {  // a run of teletype bytes in one colour
        const uint8_t colour = in.byte();
        const uint8_t count = static_cast<uint8_t>(in.byte() % 64);
        for (uint8_t i = 0; i < count && !in.done(); ++i) {
          pc::biosTeletype(in.byte(), colour);
          checkCursor();
        }
        break;
      }
      case 4: {
        const int16_t col = in.word();
        setCursor(col, in.word());
        break;
      }
      case 5: {  // a string through putString (a line feed adds a carriage return)
        const uint8_t length = static_cast<uint8_t>(in.byte() % 16);
        uint8_t i = 0;
        for (; i < length && !in.done(); ++i) {
          const uint8_t b = in.byte();
          text[i] = static_cast<char>(b == 0 ? 1 : b);
        }
        text[i] = '\0';
        setTextColour(in.word());
        putString(text);
        break;
      }
      case 6:
        putNumber(in.word());
        break;
      case 7: {
        const uint8_t attribute = in.byte();
        colourTextRows(attribute, in.word());
        break;
      }
      case 8: {  // the CRTC start address, as the screen slides move it
        const uint16_t start = static_cast<uint16_t>(in.word());
        pc::outPortByte(0x3D4, 0x0C);
        pc::outPortByte(0x3D5, static_cast<uint8_t>(start >> 8));
        pc::outPortByte(0x3D4, 0x0D);
        pc::outPortByte(0x3D5, static_cast<uint8_t>(start & 0xFF));
        break;
      }
    }
    checkCursor();
  }
  size_t textBytes = 0;
  for (int row = 0; row < 25; ++row) textBytes += pc::textGridRowUtf8(row).size();
  if (textBytes < 25 * 80) std::abort();
  // Rendering and the state cost more than all the rest, and their loops do not depend on the
  // input much: one run in sixteen does them.
  if ((data[0] & 0xF0) == 0xF0) {
    (void)pc::machineStateJson();
    const pc::FrameSize shown = pc::renderFrame(frame, (size & 1) != 0);
    if (shown.width <= 0 || shown.width > pc::kMaxFrameWidth || shown.height <= 0 ||
        shown.height > pc::kMaxFrameHeight)
      std::abort();
  }
  return 0;
}
