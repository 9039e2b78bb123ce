// drawGlyph and fillRect on the planar EGA/VGA memory and the interleaved CGA banks.
#include "display/blit.h"

#include <gtest/gtest.h>

#include "common/board.h"
#include "display_machine.h"
#include "pc/adapter.h"
#include "support/adapter_memory.h"

namespace displaytest {
namespace {

class BlitTest : public DisplayTest {};

struct FillCase {
  int16_t videoType;
  uint8_t pattern;
  uint16_t planeControl;
  int pixels[8];  // the palette indices of the eight pixels of each byte
};

TEST_F(BlitTest, FillRectPatterns) {
  const FillCase cases[] = {
      {VGA, 0xC0, 0x0001, {14, 14, 0, 0, 0, 0, 0, 0}},
      {EGA, 0x03, 0x0001, {0, 0, 0, 0, 0, 0, 14, 14}},
      {VGA, 0xFF, 0x0001, {14, 14, 14, 14, 14, 14, 14, 14}},
      {EGA, 0x81, 0x0000, {15, 0, 0, 0, 0, 0, 0, 15}},
      {VGA, 0x00, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}},
      {EGA, 0x00, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}},
      {CGA, 0x00, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}},
      {CGA, 0xC0, 0x0001, {15, 15, 0, 0, 0, 0, 0, 0}},  // CGA ignores planeControl
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "adapter " << c.videoType << " pattern "
                                    << int(c.pattern) << " control " << c.planeControl);
    useAdapter(c.videoType);
    fillRect(10, 20, 3, 5, 0xFF, 0x0F0F);  // white beforehand, so black must be written
    fillRect(10, 20, 3, 5, c.pattern, c.planeControl);
    const Picture p = capturePicture();
    for (int y = 20; y < 25; ++y) {
      for (int x = 80; x < 104; ++x) ASSERT_EQ(p.at(x, y), c.pixels[x % 8]) << x << "," << y;
    }
    EXPECT_EQ(p.at(79, 20), 0);   // left of the rectangle
    EXPECT_EQ(p.at(104, 20), 0);  // right of it
    EXPECT_EQ(p.at(80, 25), 0);   // below it
  }
}

// A 1-byte-wide, 2-row glyph: pixel colours 0..7 in row 0 and 8..15 in row 1.
const uint8_t kRampGlyph[8] = {
    0x55, 0x55,  // plane 0: odd colours
    0x33, 0x33,  // plane 1
    0x0F, 0x0F,  // plane 2
    0x00, 0xFF,  // plane 3: row 1 bright
};

TEST_F(BlitTest, GlyphPlanesCombineIntoPaletteIndicesAfterAFill) {
  useAdapter(VGA);
  fillRect(0, 0, 80, 40, 0xFF, 0x0001);  // leaves set/reset as it found it: off
  drawGlyph(7, 31, 1, 2, kRampGlyph);
  const Picture p = capturePicture();
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(p.at(56 + x, 31), x);
    EXPECT_EQ(p.at(56 + x, 32), 8 + x);
  }
  EXPECT_EQ(p.at(55, 31), 14);
  EXPECT_EQ(p.at(64, 32), 14);
}

TEST_F(BlitTest, GlyphReplacesItsWholeRectangle) {
  useAdapter(EGA);
  fillRect(0, 0, 4, 4, 0xFF, 0x0000);
  const uint8_t blank[4 * 2 * 2] = {};
  drawGlyph(1, 1, 2, 2, blank);
  const Picture p = capturePicture();
  EXPECT_TRUE(allPixels(p, 8, 1, 16, 2, 0));
  EXPECT_EQ(p.at(7, 1), 15);
  EXPECT_EQ(p.at(24, 2), 15);
  EXPECT_EQ(p.at(8, 3), 15);
}

TEST_F(BlitTest, CgaGlyphRowsAlternateBetweenTheBanks) {
  useAdapter(CGA);
  const uint8_t rows[3] = {0xF0, 0x0F, 0xAA};
  drawGlyph(5, 3, 1, 3, rows);  // odd first row: odd bank
  EXPECT_EQ(support::adapterB800Byte(8192 + 1 * 80 + 5), 0xF0);
  EXPECT_EQ(support::adapterB800Byte(2 * 80 + 5), 0x0F);
  EXPECT_EQ(support::adapterB800Byte(8192 + 2 * 80 + 5), 0xAA);
  EXPECT_EQ(support::adapterB800Byte(1 * 80 + 5), 0x00);  // the even line above is untouched
  const Picture p = capturePicture();
  EXPECT_EQ(p.at(40, 3), 15);
  EXPECT_EQ(p.at(44, 3), 0);
  EXPECT_EQ(p.at(44, 4), 15);
  EXPECT_EQ(p.at(40, 5), 15);
  EXPECT_EQ(p.at(41, 5), 0);
}

TEST_F(BlitTest, CgaFillCrossesTheBanks) {
  useAdapter(CGA);
  fillRect(2, 7, 1, 2, 0xFF, 0x0000);
  EXPECT_EQ(support::adapterB800Byte(8192 + 3 * 80 + 2), 0xFF);
  EXPECT_EQ(support::adapterB800Byte(4 * 80 + 2), 0xFF);
  EXPECT_EQ(support::adapterB800Byte(3 * 80 + 2), 0x00);
}

}  // namespace
}  // namespace displaytest
