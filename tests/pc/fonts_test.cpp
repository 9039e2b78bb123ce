// The BIOS character sets made from the font files: complete for printable ASCII, blank where a
// PC shows blanks, and line characters that join their neighbours across cell edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "pc/fonts.h"

namespace pctest {
namespace {

struct FontView {
  const char* name;
  const uint8_t* rows;  // 256 glyphs of `height` bytes
  int height;
  const uint8_t* glyph(int byte) const { return rows + byte * height; }
  bool ink(int byte, int x, int y) const { return (glyph(byte)[y] >> (7 - x)) & 1; }
  bool blank(int byte) const {
    for (int y = 0; y < height; ++y)
      if (glyph(byte)[y]) return false;
    return true;
  }
  // The edge of a cell as a bit pattern: the column at the left or right edge (one bit a row),
  // or the row at the top or bottom.
  uint32_t leftEdge(int byte) const { return column(byte, 0); }
  uint32_t rightEdge(int byte) const { return column(byte, 7); }
  uint32_t topEdge(int byte) const { return glyph(byte)[0]; }
  uint32_t bottomEdge(int byte) const { return glyph(byte)[height - 1]; }
  uint32_t column(int byte, int x) const {
    uint32_t bits = 0;
    for (int y = 0; y < height; ++y) bits |= uint32_t{ink(byte, x, y)} << y;
    return bits;
  }
};

const FontView kFonts[] = {
    {"8x14", &pc::font8x14[0][0], 14},
    {"8x8", &pc::font8x8[0][0], 8},
    {"8x16", &pc::font8x16[0][0], 16},
};

TEST(Fonts, PrintableAsciiHasGlyphsAndTheBlanksAreBlank) {
  for (const auto& f : kFonts) {
    SCOPED_TRACE(f.name);
    for (int byte = 0x21; byte <= 0x7E; ++byte) EXPECT_FALSE(f.blank(byte)) << std::hex << byte;
    EXPECT_TRUE(f.blank(0x00));
    EXPECT_TRUE(f.blank(0x20));
    EXPECT_TRUE(f.blank(0xFF));
    // Look-alike characters are told apart.
    for (auto [a, b] : {std::pair{'O', 'Q'}, {'O', '0'}, {'l', '1'}, {'I', 'l'}, {',', '.'}})
      EXPECT_NE(std::memcmp(f.glyph(a), f.glyph(b), static_cast<size_t>(f.height)), 0) << a << b;
  }
}

TEST(Fonts, TheRestOfTheCodePageIsThere) {
  // Characters the game's pages may use beyond ASCII: accented letters, the pictures of 01h..1Fh,
  // Greek and mathematics.
  for (const auto& f : kFonts) {
    SCOPED_TRACE(f.name);
    for (int byte : {0x01, 0x03, 0x10, 0x18, 0x1E, 0x7F, 0x80, 0x81, 0x9C, 0xA8, 0xAE, 0xE1, 0xE3,
                     0xF1, 0xF8, 0xFB, 0xFE})
      EXPECT_FALSE(f.blank(byte)) << std::hex << byte;
  }
}

// Arms of the line characters B3h..DAh: up, down, left, right; 0 none, 1 single, 2 double.
struct LineArms {
  int byte;
  int up, down, left, right;
};
const LineArms kLines[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
    {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
    {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
    {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
    {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
    {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
    {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

TEST(Fonts, LineCharactersMeetTheirNeighboursAtTheCellEdges) {
  for (const auto& f : kFonts) {
    SCOPED_TRACE(f.name);
    // What a single or double line looks like where it crosses an edge, from the straight lines.
    const uint32_t horizontal[3] = {0, f.leftEdge(0xC4), f.leftEdge(0xCD)};
    const uint32_t vertical[3] = {0, f.topEdge(0xB3), f.topEdge(0xBA)};
    ASSERT_NE(horizontal[1], 0u);
    ASSERT_NE(horizontal[2], 0u);
    ASSERT_NE(horizontal[1], horizontal[2]);
    ASSERT_NE(vertical[1], vertical[2]);
    for (const auto& l : kLines) {
      SCOPED_TRACE(testing::Message() << std::hex << l.byte);
      EXPECT_EQ(f.leftEdge(l.byte), horizontal[l.left]);
      EXPECT_EQ(f.rightEdge(l.byte), horizontal[l.right]);
      EXPECT_EQ(f.topEdge(l.byte), vertical[l.up]);
      EXPECT_EQ(f.bottomEdge(l.byte), vertical[l.down]);
    }
  }
}

TEST(Fonts, BlocksSplitTheCellAndShadesGetDarker) {
  for (const auto& f : kFonts) {
    SCOPED_TRACE(f.name);
    for (int y = 0; y < f.height; ++y) {
      EXPECT_EQ(f.glyph(0xDB)[y], 0xFF);
      EXPECT_EQ(f.glyph(0xDC)[y] | f.glyph(0xDF)[y], 0xFF);  // lower and upper half
      EXPECT_EQ(f.glyph(0xDC)[y] & f.glyph(0xDF)[y], 0x00);
      EXPECT_EQ(f.glyph(0xDD)[y] | f.glyph(0xDE)[y], 0xFF);  // left and right half
      EXPECT_EQ(f.glyph(0xDD)[y] & f.glyph(0xDE)[y], 0x00);
    }
    int inked[3] = {};
    for (int s = 0; s < 3; ++s)
      for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < 8; ++x) inked[s] += f.ink(0xB0 + s, x, y);
    EXPECT_LT(0, inked[0]);
    EXPECT_LT(inked[0], inked[1]);
    EXPECT_LT(inked[1], inked[2]);
    EXPECT_LT(inked[2], 8 * f.height);
  }
}

}  // namespace
}  // namespace pctest
