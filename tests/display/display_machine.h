// A clean machine for display tests: a host on a virtual clock that captures the picture at every
// frame start, the game records back at their start values, and helpers that compare screen
// pixels with glyph pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "display/glyph_sets.h"
#include "display/video_modes.h"
#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "support/adapter_memory.h"
#include "support/recording_host.h"

namespace displaytest {

constexpr int kWidth = 640;

// One captured picture: the palette index of every pixel.
struct Picture {
  int height = 0;
  std::vector<uint8_t> pixels;
  int at(int x, int y) const { return pixels[static_cast<size_t>(y * kWidth + x)]; }
};

int screenHeight();
Picture capturePicture();

// The recording host, also noting the start address at every frame start and, while `capture`
// is set, the picture.
class CapturingHost : public support::RecordingHost {
 public:
  void frameStarted(uint64_t n) override {
    support::RecordingHost::frameStarted(n);
    startAddresses.push_back(support::adapterStartAddress());
    if (capture) pictures.push_back(capturePicture());
  }

  bool capture = false;
  std::vector<uint16_t> startAddresses;
  std::vector<Picture> pictures;
};

// The palette index of pixel (x, y) of glyph `code` of `set`.
int glyphPixel(const GlyphSet& set, int16_t code, int x, int y);

// Whether the rectangle of one glyph at pixel (x0, y0) shows glyph `code` of the current set,
// restricted to the glyph's rows [rowFrom, rowTo) and pixel columns [colFrom, colTo).
bool showsGlyph(const Picture& picture, int x0, int y0, int16_t code, int rowFrom = 0,
                int rowTo = -1, int colFrom = 0, int colTo = -1);
// Whether every pixel of the rectangle has index `colour`.
bool allPixels(const Picture& picture, int x0, int y0, int w, int h, int colour);

// Pixel position of board cell (col, row) in the current layout.
int cellPx(int16_t col);
int cellPy(int16_t row);

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Selects the adapter and the board layout of `bigGlyphs`, and enters its graphics mode.
  void useAdapter(int16_t videoType, int16_t bigGlyphs = 0);

  CapturingHost host;
  std::optional<pc::PoweredOn> machine;
};

}  // namespace displaytest
