// Video modes, the vertical-retrace clock, the VGA screen slides and the board geometry table.
#include "display/video_modes.h"

#include "devices/clock.h"
#include "display/ega_registers.h"
#include "display/text_output.h"
#include "pc/bios_video.h"
#include "pc/ports.h"
#include "pc/video_memory.h"
#include "rules/board.h"

namespace {

// At power-on the display is in text mode and the small EGA glyphs are current.
constexpr DisplayState kDisplayAtStart = {kVideoSegmentCga, 14, 1, 112, &egaSmallGlyphs};

constexpr int32_t kPageBytes = 28000;       // 350 lines of 80 bytes: the page the game draws on
constexpr int32_t kWindowBytes = 65536;     // the A000h window of each plane
constexpr int32_t kSlideStep = 480;         // 6 lines a frame
constexpr int32_t kFastSlideStep = 880;     // 11 lines a frame

constexpr int16_t kModeCga = 0x06;
constexpr int16_t kModeEga = 0x10;

bool isVga() { return gameState.videoType >= VGA; }

// All planes writable, set/reset off: each stored byte lands unchanged in every plane.
void writeAllPlanesPlainly() {
  setMapMask(0x0F);
  setSetReset(0);
  setEnableSetReset(0);
}

// Zero the window from `first` to its end, in all four planes.
void clearWindowFrom(int32_t first) {
  for (int32_t offset = first; offset < kWindowBytes; ++offset) {
    pc::storeVideoByte(kVideoSegmentEga, static_cast<uint16_t>(offset), 0);
  }
}

int32_t slideStep() { return gameState.fastAnimation ? kFastSlideStep : kSlideStep; }

// ---- The geometry table: one row per layout and adapter. ----
enum LayoutKind { kTextLayout = 0, kSmallLayout = 1, kBigLayout = 2 };

struct LayoutGeometry {
  bool setsBounds;  // text screens keep the board bounds of the last board layout
  int16_t boardCols, boardRows, firstCol, lastCol, firstRow, lastRow;
  int16_t cellWidthBytes, cellHeightPx, glyphBytes, originXBytes, originYPx;
  const GlyphSet* glyphSet;
};

// [kind][0 CGA, 1 EGA/VGA]
const LayoutGeometry kLayouts[3][2] = {
    {{false, 0, 0, 0, 0, 0, 0, 3, 10, 30, 0, 0, &cgaBorderTiles},
     {false, 0, 0, 0, 0, 0, 0, 3, 18, 216, 0, 0, &egaBorderTiles}},
    {{true, 40, 25, 5, 36, 1, 24, 2, 8, 16, 0, 0, &cgaGlyphs},
     {true, 40, 25, 5, 36, 1, 24, 2, 14, 112, 0, 0, &egaSmallGlyphs}},
    {{true, 26, 16, 3, 24, 1, 15, 2, 8, 16, 9, 20, &cgaGlyphs},
     {true, 26, 16, 3, 24, 1, 15, 3, 21, 252, 1, 0, &egaBigGlyphs}},
};

}  // namespace

DisplayState display = kDisplayAtStart;

void setVideoMode(int16_t mode) { pc::biosSetVideoMode(static_cast<uint8_t>(mode)); }

void setDisplayStart(uint16_t offset) {
  writeIndexedRegister(kCrtControlPort, kStartAddressHighIndex, static_cast<uint8_t>(offset >> 8));
  writeIndexedRegister(kCrtControlPort, kStartAddressLowIndex, static_cast<uint8_t>(offset & 0xFF));
}

// Polling counts as usable when the retrace bit changes within 2 to 3 clock ticks.
void probeRetrace() {
  const int32_t deadline = readTicks() + 3;
  const uint8_t reference = pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit;
  for (;;) {
    if (readTicks() >= deadline) {
      display.retraceUsable = 0;
      return;
    }
    if ((pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit) != reference) return;
  }
}

// Returns at the start of the next vertical retrace, even when called during one.
void waitRetrace() {
  if (display.retraceUsable == 0) return;
  while (pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit) {
  }
  while (!(pc::inPortByte(kInputStatusPort) & kVerticalRetraceBit)) {
  }
}

void enterGraphicsMode() {
  if (gameState.videoType != CGA) {
    display.videoBase = kVideoSegmentEga;
    setVideoMode(kModeEga);
    setTextColour(15);
    display.textRowPx = 14;
    writeAllPlanesPlainly();
    clearWindowFrom(0);  // the visible page and the black area beyond it that the slides show
  } else {
    display.videoBase = kVideoSegmentCga;
    setVideoMode(kModeCga);
    display.textRowPx = 8;
  }
}

// On VGA the old picture slides down out of view and the display is left showing the black area
// beyond the page (start address 37536), so the next screen is drawn at 0..27999 unseen.
void beginScreen() {
  if (!isVga()) {
    enterGraphicsMode();
    return;
  }
  writeAllPlanesPlainly();
  clearWindowFrom(kPageBytes);
  const int32_t step = slideStep();
  for (int32_t s = 0; s < kPageBytes; s += step) {
    setDisplayStart(static_cast<uint16_t>((kWindowBytes - s) % kWindowBytes));
    waitRetrace();
  }
  enterGraphicsMode();
  setDisplayStart(static_cast<uint16_t>(kWindowBytes - kPageBytes));
}

// On VGA the new picture rises from below the bottom edge into place.
void revealScreen() {
  if (!isVga()) return;
  writeAllPlanesPlainly();
  clearWindowFrom(kPageBytes);
  const int32_t step = slideStep();
  for (int32_t s = kPageBytes; s > 0; s -= step) {
    setDisplayStart(static_cast<uint16_t>(kWindowBytes - s));
    waitRetrace();
  }
  setDisplayStart(0);
}

void setLayout(int16_t kind) {
  const int layoutKind = kind == 1 ? kTextLayout : kind == 0 ? kSmallLayout : kBigLayout;
  const LayoutGeometry& g = kLayouts[layoutKind][gameState.videoType == CGA ? 0 : 1];
  if (g.setsBounds) {
    geometry.boardCols = g.boardCols;
    geometry.boardRows = g.boardRows;
    geometry.firstCol = g.firstCol;
    geometry.lastCol = g.lastCol;
    geometry.firstRow = g.firstRow;
    geometry.lastRow = g.lastRow;
  }
  geometry.cellWidthBytes = g.cellWidthBytes;
  geometry.cellHeightPx = g.cellHeightPx;
  geometry.originXBytes = g.originXBytes;
  geometry.originYPx = g.originYPx;
  display.glyphBytes = g.glyphBytes;
  display.currentGlyphSet = g.glyphSet;
}

void resetDisplayState() {
  display = kDisplayAtStart;
  textColour = 0;
}
