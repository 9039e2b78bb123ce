// Video modes, the VGA screen slides and the choice of layout from the geometry table.
#include "display/video_modes.h"

#include "common/board.h"
#include "common/layout_table.h"
#include "devices/retrace.h"
#include "display/ega_registers.h"
#include "pc/bios_video.h"
#include "pc/ports.h"
#include "pc/video_memory.h"

namespace {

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
  if (first >= kWindowBytes) return;
  pc::fillVideoBlock(kVideoSegmentEga, static_cast<uint16_t>(first), kWindowBytes - first, 1, 0, 0);
}

int32_t slideStep() { return gameState.fastAnimation ? kFastSlideStep : kSlideStep; }

// The glyph set of each row of the geometry table: [kind][0 CGA, 1 EGA/VGA].
struct LayoutGlyphs {
  int16_t glyphBytes;
  const GlyphSet* glyphSet;
};

const LayoutGlyphs kLayoutGlyphs[3][2] = {
    {{30, &cgaBorderTiles}, {216, &egaBorderTiles}},
    {{16, &cgaGlyphs}, {112, &egaSmallGlyphs}},
    {{16, &cgaGlyphs}, {252, &egaBigGlyphs}},
};

}  // namespace

void setVideoMode(int16_t mode) { pc::biosSetVideoMode(static_cast<uint8_t>(mode)); }

void setDisplayStart(uint16_t offset) {
  writeIndexedRegister(kCrtControlPort, kStartAddressHighIndex, static_cast<uint8_t>(offset >> 8));
  writeIndexedRegister(kCrtControlPort, kStartAddressLowIndex, static_cast<uint8_t>(offset & 0xFF));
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

void setLayout(LayoutKind kind) {
  const LayoutGeometry& g = layoutGeometry(kind, gameState.videoType);
  if (g.setsBounds) setBoardBounds(g);
  geometry.cellWidthBytes = g.cellWidthBytes;
  geometry.cellHeightPx = g.cellHeightPx;
  geometry.originXBytes = g.originXBytes;
  geometry.originYPx = g.originYPx;
  const LayoutGlyphs& glyphs = kLayoutGlyphs[kind][gameState.videoType == CGA ? 0 : 1];
  display.glyphBytes = glyphs.glyphBytes;
  display.currentGlyphSet = glyphs.glyphSet;
}
