// BIOS teletype output in the three modes: control characters, wrapping, scrolling, colours, and
// the bell.
#include <gtest/gtest.h>

#include <string>

#include "pc/speaker.h"
#include "pc/text_grid.h"
#include "recording_host.h"
#include "support/adapter_memory.h"
#include "support/pixel_index.h"
#include "video_test_support.h"

namespace pctest {
namespace {

using pc::biosSetCursor;
using pc::biosTeletype;
using support::pixelIndexAt;

// Drives the BIOS teletype through cursor placement and strings of characters, then checks the
// result from up to four sides: the cursor, the text grid, the pixels or the text-mode bytes, and
// for the bell the host's clock and speaker log. Each test sets a video mode first, which also
// puts the cursor at the top left and gives a blank screen to start from. Rows and columns count
// from 0, row first for the cursor but column first for textGridChar.
struct Cursor {
  int row, column;
  bool operator==(const Cursor&) const = default;
};
Cursor cursor() {
  uint8_t row = 0, column = 0;
  pc::biosReadCursor(row, column);
  return {row, column};
}
void put(const std::string& text, uint8_t colour = 15) {
  for (char c : text) biosTeletype(static_cast<uint8_t>(c), colour);
}

// The cell's pixels in mode 10h (8 x 14) or mode 6 (8 x 8) against a font: ink in `ink`, the
// rest in `paper`.
void expectCell(int row, int column, const uint8_t* glyph, int cellLines, int ink, int paper) {
  // A failed ASSERT leaves only this helper, not the calling test, so one bad cell reports a
  // single pixel and later cells are still checked.
  for (int y = 0; y < cellLines; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(pixelIndexAt(column * 8 + x, row * cellLines + y), fontBit(glyph, x, y) ? ink : paper)
          << "cell (" << column << ", " << row << ") pixel (" << x << ", " << y << ")";
}

struct ModeCase {
  uint8_t mode;
  const char* name;
};
const ModeCase kModes[] = {{0x10, "mode 10h"}, {0x06, "mode 6"}, {0x03, "mode 3"}};

TEST_F(AdapterTest, CursorMovesAsTheBiosTeletypeMovesItInEveryMode) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.name);
    pc::biosSetVideoMode(m.mode);
    EXPECT_EQ(cursor(), (Cursor{0, 0}));

    biosSetCursor(3, 78);
    put("AB");  // the second character fills column 80 and the cursor wraps
    EXPECT_EQ(cursor(), (Cursor{4, 0}));
    EXPECT_EQ(pc::textGridChar(78, 3), 'A');
    EXPECT_EQ(pc::textGridChar(79, 3), 'B');

    biosSetCursor(6, 10);
    put("\r");
    EXPECT_EQ(cursor(), (Cursor{6, 0}));
    put("\b");  // not past column 1
    EXPECT_EQ(cursor(), (Cursor{6, 0}));
    biosSetCursor(6, 10);
    put("\b\b");
    EXPECT_EQ(cursor(), (Cursor{6, 8}));
    put("\n");  // down one row, same column
    EXPECT_EQ(cursor(), (Cursor{7, 8}));
    // From (7, 8), "Bad" fills columns 8 to 10, the line feed goes to (8, 11) and the carriage
    // return to (8, 0). The five characters of "move!" then end at (8, 5).
    put("Bad\n\rmove!");
    EXPECT_EQ(cursor(), (Cursor{8, 5}));
    EXPECT_EQ(pc::textGridChar(8, 7), 'B');
    EXPECT_EQ(pc::textGridChar(0, 8), 'm');
  }
}

TEST_F(AdapterTest, LineFeedOnTheLastRowScrollsTheScreenUpInEveryMode) {
  for (const auto& m : kModes) {
    SCOPED_TRACE(m.name);
    pc::biosSetVideoMode(m.mode);
    biosSetCursor(0, 0);
    put("top");
    biosSetCursor(1, 0);
    put("second");
    biosSetCursor(24, 0);
    put("last");
    put("\n");
    // The scroll replaces the move down, so the row stays 24, and the column stays 4, just after
    // "last".
    EXPECT_EQ(cursor(), (Cursor{24, 4}));
    EXPECT_EQ(pc::textGridRowUtf8(0).substr(0, 6), "second");
    EXPECT_EQ(pc::textGridRowUtf8(23).substr(0, 4), "last");
    EXPECT_EQ(pc::textGridRowUtf8(24), std::string(80, ' '));

    // Wrapping from the last column of row 25 scrolls as well.
    biosSetCursor(24, 79);
    put("Z");
    EXPECT_EQ(cursor(), (Cursor{24, 0}));
    EXPECT_EQ(pc::textGridChar(79, 23), 'Z');
    // This is the second scroll, so "last" has gone from row 24 to 23 and now to 22, while the Z
    // that caused it sits on row 23.
    EXPECT_EQ(pc::textGridRowUtf8(22).substr(0, 4), "last");
  }
}

TEST_F(AdapterTest, ScrollMovesThePixelsAndBlanksTheNewRow) {
  pc::biosSetVideoMode(0x10);
  biosSetCursor(1, 2);
  put("A", 12);
  biosSetCursor(24, 0);
  put("W", 9);
  put("\n");
  expectCell(0, 2, pc::font8x14[uint8_t{'A'}], 14, 12, 0);
  expectCell(23, 0, pc::font8x14[uint8_t{'W'}], 14, 9, 0);
  for (int x = 0; x < 640; x += 7)
    for (int y = 24 * 14; y < 350; ++y) ASSERT_EQ(pixelIndexAt(x, y), 0);

  pc::biosSetVideoMode(0x06);
  biosSetCursor(1, 2);
  put("A");
  biosSetCursor(24, 0);
  put("W\n");
  expectCell(0, 2, pc::font8x8[uint8_t{'A'}], 8, 15, 0);
  expectCell(23, 0, pc::font8x8[uint8_t{'W'}], 8, 15, 0);
  for (int x = 0; x < 640; x += 7)
    for (int y = 24 * 8; y < 200; ++y) ASSERT_EQ(pixelIndexAt(x, y), 0);
}

TEST_F(AdapterTest, TeletypeDrawsInTheColourOnBlackInMode10h) {
  pc::biosSetVideoMode(0x10);
  // A white cell first: the character's cell must become black around the font pixels.
  setMapMask(0x0F);
  for (int y = 0; y < 14; ++y) pc::storeVideoByte(kA000, static_cast<uint16_t>((3 * 14 + y) * 80 + 7), 0xFF);
  biosSetCursor(3, 7);
  put("g", 12);
  expectCell(3, 7, pc::font8x14[uint8_t{'g'}], 14, 12, 0);
  biosSetCursor(3, 7);
  // 0xC5 is negative where char is signed; the cast in put() brings it back to 197, the index of
  // its glyph.
  put("\xC5", 10);  // a box-drawing character, light green
  expectCell(3, 7, pc::font8x14[0xC5], 14, 10, 0);
}

TEST_F(AdapterTest, ColourBit7XorsTheCharacterOntoThePictureInMode10h) {
  pc::biosSetVideoMode(0x10);
  setMapMask(0x0F);
  // The high byte 6 is the set/reset colour and the low byte 0x0F enables it on all four planes,
  // so the stores below paint colour 6 although the byte written is 0. It has to be switched off
  // again before the teletype draws.
  setPlaneControl(0x060F);  // a brown cell
  for (int y = 0; y < 14; ++y) pc::storeVideoByte(kA000, static_cast<uint16_t>(y * 80), 0);
  setPlaneControl(0);
  put(std::string(1, 'x'), 0x80 | 0x0B);
  // Where the glyph has ink the colours combine, 6 ^ 0x0B = 13; elsewhere the brown 6 must
  // survive, unlike the black paper of a normal write.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(pixelIndexAt(x, y), fontBit(pc::font8x14[uint8_t{'x'}], x, y) ? (6 ^ 0x0B) : 6);
}

// Lit pixels in this two-colour mode read back as index 15, so both colour 4 and colour 0 must
// give 15.
TEST_F(AdapterTest, TeletypeDrawsWhiteOnBlackInMode6WhateverTheColour) {
  pc::biosSetVideoMode(0x06);
  // A white cell first; its lines alternate between the two banks.
  for (int y = 2 * 8; y < 3 * 8; ++y)
    pc::storeVideoByte(kB800, static_cast<uint16_t>((y / 2) * 80 + (y % 2) * 0x2000 + 40), 0xFF);
  biosSetCursor(2, 40);
  put("$", 4);
  expectCell(2, 40, pc::font8x8[uint8_t{'$'}], 8, 15, 0);
  biosSetCursor(3, 41);
  put("q", 0);
  expectCell(3, 41, pc::font8x8[uint8_t{'q'}], 8, 15, 0);
}

TEST_F(AdapterTest, TeletypeChangesOnlyTheCharacterByteInTextMode) {
  pc::biosSetVideoMode(0x03);
  // Each text cell is two bytes, character then attribute: row 10, column 4 has its character at
  // 1608 and its attribute at 1609.
  pc::storeVideoByte(kB800, (10 * 80 + 4) * 2 + 1, 0x1E);  // yellow on blue
  biosSetCursor(10, 4);
  put("Q", 2);
  EXPECT_EQ(support::adapterB800Byte((10 * 80 + 4) * 2), 'Q');
  EXPECT_EQ(support::adapterB800Byte((10 * 80 + 4) * 2 + 1), 0x1E);
  EXPECT_EQ(support::adapterB800Byte((10 * 80 + 5) * 2 + 1), 0x07);
}

TEST_F(AdapterTest, TextModeScrollFillsTheNewRowWithTheAttributeAtTheCursor) {
  pc::biosSetVideoMode(0x03);
  for (int column = 0; column < 80; ++column)
    pc::storeVideoByte(kB800, static_cast<uint16_t>((24 * 80 + column) * 2 + 1), 0x02);
  // Only the cursor's column gets 0x4E while the rest of the row holds 0x02, so a fill taken from
  // column 0 or from a default attribute would show.
  pc::storeVideoByte(kB800, (24 * 80 + 9) * 2 + 1, 0x4E);
  biosSetCursor(24, 9);
  put("\n");
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(support::adapterB800Byte(static_cast<uint16_t>((24 * 80 + column) * 2)), 0x20);
    EXPECT_EQ(support::adapterB800Byte(static_cast<uint16_t>((24 * 80 + column) * 2 + 1)), 0x4E);
  }
  // The old last row moved up with its attributes.
  EXPECT_EQ(support::adapterB800Byte((23 * 80 + 9) * 2 + 1), 0x4E);
  EXPECT_EQ(support::adapterB800Byte((23 * 80 + 8) * 2 + 1), 0x02);
}

class BellTest : public MachineTest {
 protected:
  // The base class sets up first, then the machine is reset, so the speaker and screen start from
  // the power-on state.
  void SetUp() override {
    MachineTest::SetUp();
    pc::resetMachine();
  }
};

TEST_F(BellTest, BellBeepsBrieflyAndLeavesTheScreenAlone) {
  pc::biosSetVideoMode(0x10);
  biosSetCursor(5, 5);
  const pc::Nanos before = host.now();
  biosTeletype(0x07, 15);
  // The beep is timed around a single call, so the teletype must itself wait for the tone to end
  // before it returns.
  const pc::Nanos took = host.now() - before;
  EXPECT_GE(took, 50'000'000u);
  EXPECT_LE(took, 250'000'000u);

  // Exactly two speaker changes are allowed, on and then off, and this must stop the test if it
  // fails because both entries are indexed below.
  ASSERT_EQ(host.speaker.size(), 2u);
  EXPECT_TRUE(host.speaker[0].state.sounding);
  // The timer divides its input clock by the divisor, so a larger divisor means a lower tone: at
  // about 1.193 MHz, a divisor of 1193 gives roughly 1000 Hz.
  const double hz = pc::kTimerInputHz / host.speaker[0].state.divisor;
  EXPECT_GT(hz, 400.0);
  EXPECT_LT(hz, 2000.0);
  EXPECT_FALSE(host.speaker[1].state.sounding);
  EXPECT_FALSE(pc::speakerState().sounding);

  EXPECT_EQ(cursor(), (Cursor{5, 5}));
  EXPECT_EQ(pc::textGridChar(5, 5), ' ');
  // Cell (5, 5) spans x 40 to 47 and y 70 to 83 with 8 x 14 glyphs. Code 7 has a glyph in the
  // font, and it must not be drawn.
  for (int x = 40; x < 48; ++x)
    for (int y = 70; y < 84; ++y) ASSERT_EQ(pixelIndexAt(x, y), 0);
}

}  // namespace
}  // namespace pctest
