// The text grid (what the teletype wrote and nothing has drawn over since) and code page 437.
#include <gtest/gtest.h>

#include <string>

#include "pc/text_grid.h"
#include "video_test_support.h"

namespace pctest {
namespace {

using pc::textGridChar;
using pc::textGridRowUtf8;

void putAt(int row, int column, const std::string& text, uint8_t colour = 15) {
  pc::biosSetCursor(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  for (char c : text) pc::biosTeletype(static_cast<uint8_t>(c), colour);
}

uint16_t egaOffset(int x, int y) { return static_cast<uint16_t>(y * 80 + x / 8); }
uint16_t cgaOffset(int x, int y) { return static_cast<uint16_t>((y / 2) * 80 + (y % 2) * 0x2000 + x / 8); }

TEST_F(AdapterTest, GridReadsBackTeletypeOutputInTheGraphicsModes) {
  for (uint8_t mode : {uint8_t{0x10}, uint8_t{0x06}}) {
    SCOPED_TRACE(int(mode));
    pc::biosSetVideoMode(mode);
    EXPECT_EQ(textGridRowUtf8(0), std::string(80, ' '));
    putAt(11, 74, "IQ:2");
    putAt(13, 74, "F10 =");
    EXPECT_EQ(textGridRowUtf8(11).substr(74), "IQ:2  ");
    EXPECT_EQ(textGridRowUtf8(13).substr(74), "F10 = ");
    putAt(11, 74, "EDIT. ");  // overwriting is writing
    EXPECT_EQ(textGridRowUtf8(11).substr(74), "EDIT. ");
    pc::biosSetVideoMode(mode);  // a mode set forgets everything
    EXPECT_EQ(textGridRowUtf8(11), std::string(80, ' '));
  }
}

TEST_F(AdapterTest, AGlyphStoreOverAnyPixelOfACellForgetsItsCharacter) {
  pc::biosSetVideoMode(0x10);
  putAt(2, 4, "Hello");
  // One glyph row stored over the last pixel line of the 'e' (cell 5, lines 28..41), plane by
  // plane as glyphs are drawn.
  for (int p = 0; p < 4; ++p) {
    setMapMask(static_cast<uint8_t>(1 << p));
    pc::storeVideoByte(kA000, egaOffset(5 * 8, 41), 0x3C);
  }
  EXPECT_EQ(textGridRowUtf8(2).substr(4, 5), "H llo");
  // A store on the line below touches row 3 only; a store past the page touches nothing.
  setMapMask(0x0F);
  pc::storeVideoByte(kA000, egaOffset(6 * 8, 42), 0);
  pc::storeVideoByte(kA000, 28000 + 2 * 80 + 6, 0);
  EXPECT_EQ(textGridRowUtf8(2).substr(4, 5), "H llo");
  // A store with no plane enabled draws nothing and forgets nothing.
  setMapMask(0x00);
  pc::storeVideoByte(kA000, egaOffset(4 * 8, 30), 0xFF);
  EXPECT_EQ(textGridChar(4, 2), 'H');
}

TEST_F(AdapterTest, ARectangleOverlappingCellsForgetsEachOfThem) {
  pc::biosSetVideoMode(0x10);
  putAt(20, 0, "Select");
  putAt(21, 0, "Letter");
  // A pop-up frame from pixel row 21 * 14 - 1 down across row 21, columns 2..3, in set/reset.
  setMapMask(0x0F);
  setPlaneControl(0x0001);
  for (int y = 21 * 14 - 1; y < 21 * 14 + 3; ++y)
    for (int x = 16; x < 32; x += 8) pc::storeVideoByte(kA000, egaOffset(x, y), 0xFF);
  setPlaneControl(0);
  EXPECT_EQ(textGridRowUtf8(20).substr(0, 6), "Se  ct");
  EXPECT_EQ(textGridRowUtf8(21).substr(0, 6), "Le  er");
}

TEST_F(AdapterTest, CgaStoresForgetTheCellOfTheirLineInEitherBank) {
  pc::biosSetVideoMode(0x06);
  putAt(2, 5, "abc");  // row 2: lines 16..23
  pc::storeVideoByte(kB800, cgaOffset(5 * 8, 17), 0x00);  // odd bank
  pc::storeVideoByte(kB800, cgaOffset(7 * 8, 22), 0x00);  // even bank
  EXPECT_EQ(textGridRowUtf8(2).substr(5, 3), " b ");
  pc::storeVideoByte(kB800, 8000 + 6, 0x00);  // between the banks' lines: no cell
  pc::storeVideoByte(kB800, cgaOffset(6 * 8, 24), 0x00);
  EXPECT_EQ(textGridChar(6, 2), 'b');
}

TEST_F(AdapterTest, TeletypeOwnDrawingAndScrollKeepTheGrid) {
  pc::biosSetVideoMode(0x10);
  putAt(24, 0, "bottom");
  putAt(24, 79, "!");  // wraps and scrolls
  EXPECT_EQ(textGridRowUtf8(23).substr(0, 6), "bottom");
  EXPECT_EQ(textGridChar(79, 23), '!');
}

TEST_F(AdapterTest, InTextModeTheGridIsTheScreen) {
  pc::biosSetVideoMode(0x03);
  putAt(0, 0, "Order form");
  pc::storeVideoByte(kB800, (1 * 80 + 3) * 2, 0xC4);   // a horizontal line, stored directly
  pc::storeVideoByte(kB800, (0 * 80 + 0) * 2 + 1, 0x0E);  // attributes do not matter
  EXPECT_EQ(textGridRowUtf8(0).substr(0, 10), "Order form");
  EXPECT_EQ(textGridRowUtf8(1).substr(0, 7), "   \u2500 ");  // 3 bytes of UTF-8
  EXPECT_EQ(textGridChar(3, 1), 0xC4);
}

TEST(Cp437, EveryByteHasItsOwnCharacterAndComesBack) {
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t u = pc::cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_EQ(pc::unicodeToCp437(u), byte) << std::hex << byte;
  }
  EXPECT_EQ(pc::cp437ToUnicode(0x00), U' ');  // shows as a blank
  EXPECT_EQ(pc::unicodeToCp437(U' '), 0x20);
}

TEST(Cp437, KnownCharacters) {
  const struct {
    uint8_t byte;
    char32_t unicode;
  } cases[] = {{0x01, 0x263A}, {0x1F, 0x25BC}, {0x41, U'A'}, {0x7F, 0x2302}, {0x80, 0x00C7},
               {0x9E, 0x20A7}, {0xB0, 0x2591}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588},
               {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF9, 0x2219}, {0xFE, 0x25A0}, {0xFF, 0x00A0}};
  for (const auto& c : cases) EXPECT_EQ(pc::cp437ToUnicode(c.byte), c.unicode) << std::hex << int(c.byte);
  EXPECT_EQ(pc::unicodeToCp437(0x20AC), -1);  // the euro sign is not in the code page
  EXPECT_EQ(pc::unicodeToCp437(0x4E00), -1);
}

TEST(Utf8, EncodesEachLength) {
  std::string s;
  pc::appendUtf8(s, U'A');
  pc::appendUtf8(s, 0x00E9);
  pc::appendUtf8(s, 0x2592);
  pc::appendUtf8(s, 0x1F600);
  EXPECT_EQ(s, "A\xC3\xA9\xE2\x96\x92\xF0\x9F\x98\x80");
  s.clear();
  pc::appendUtf8(s, 0xD800);  // a lone surrogate is not a character
  EXPECT_EQ(s, "\xEF\xBF\xBD");
}

TEST(Utf8, DecodesWellFormedSequencesAndNothingElse) {
  struct Case {
    std::string text;
    size_t length;  // 0: no character starts there
    char32_t codePoint;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xC3\xA9", 2, 0x00E9},
      {"\xE2\x96\x92", 3, 0x2592},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\x80", 0, 0},  // a continuation byte alone
      {"\xC3", 0, 0},  // cut off at the end
      {"\xE2\x96"
       "A",
       0, 0},                      // cut off by another character
      {"\xC1\x81", 0, 0},          // an overlong 'A'
      {"\xE0\x80\xAF", 0, 0},      // an overlong '/'
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t codePoint = 0;
    EXPECT_EQ(pc::decodeUtf8(c.text, 0, codePoint), c.length) << c.text;
    if (c.length > 0) {
      EXPECT_EQ(codePoint, c.codePoint) << c.text;
    }
  }
  // The encoder's output decodes back, from any place in a string.
  std::string text = "x";
  for (char32_t cp : {U'A', char32_t{0x00E9}, char32_t{0x2592}, char32_t{0x1F600}}) {
    const size_t at = text.size();
    pc::appendUtf8(text, cp);
    char32_t back = 0;
    EXPECT_EQ(pc::decodeUtf8(text, at, back), text.size() - at);
    EXPECT_EQ(back, cp);
  }
}

}  // namespace
}  // namespace pctest
