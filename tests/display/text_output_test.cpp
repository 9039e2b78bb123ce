// Text output through the BIOS teletype, row colouring and the side panel.
#include "display/text_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/board.h"
#include "display_machine.h"
#include "pc/adapter.h"
#include "pc/text_grid.h"
#include "support/adapter_memory.h"

namespace displaytest {
namespace {

// The characters of text row `row` (1-based) from column `col` (1-based), `count` of them.
std::string gridText(int col, int row, int count) {
  std::string s;
  // textGridChar counts columns and rows from 0, so one is taken off each; gridText(75, 12, 6)
  // reads columns 74..79 of grid row 11.
  for (int i = 0; i < count; ++i) s += static_cast<char>(pc::textGridChar(col - 1 + i, row - 1));
  return s;
}

class TextOutputTest : public DisplayTest {
 protected:
  // Every non-black pixel of text cell (col, row) has `colour`, and there is at least one.
  bool cellInColour(int col, int row, int colour) {
    const Picture p = capturePicture();
    int lit = 0;
    // The cell height follows the adapter, 14 lines on EGA and VGA and 8 on CGA, so the mode must
    // be set before a cell is checked. On VGA cell (75, 12) covers x 592..599 and y 154..167.
    for (int y = 0; y < display.textRowPx; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int v = p.at(8 * (col - 1) + x, display.textRowPx * (row - 1) + y);
        if (v == 0) continue;
        if (v != colour) return false;
        ++lit;
      }
    }
    // A cell with no lit pixel fails, so a character that was not drawn at all cannot pass as
    // having the right colour.
    return lit > 0;
  }
};

TEST_F(TextOutputTest, LineFeedInAStringStartsTheNextRowAtColumnOne) {
  for (int16_t type : {VGA, CGA}) {
    useAdapter(type);
    setCursor(1, 4);
    // The five letters after the line feed fill columns 1..5 of row 5, which leaves the cursor at
    // column 6.
    putString("Bad\nmove!");
    EXPECT_EQ(gridText(1, 4, 4), "Bad ");
    EXPECT_EQ(gridText(1, 5, 6), "move! ");
    EXPECT_EQ(cursorColumn(), 6);
    EXPECT_EQ(cursorRow(), 5);
  }
}

TEST_F(TextOutputTest, NumbersInDecimalWithoutPadding) {
  struct Case {
    int16_t value;
    const char* shown;
  };
  useAdapter(EGA);
  // The list holds both ends of the int16_t range; -32768 has no positive counterpart in 16 bits,
  // so simply negating it before taking digits would not work.
  for (const Case c : {Case{0, "0"}, Case{-12, "-12"}, Case{7, "7"}, Case{32767, "32767"},
                       Case{-32768, "-32768"}, Case{1000, "1000"}}) {
    setCursor(10, 3);
    // Blanks the number of the round before; without this, 7 written over "-12" would read "712".
    putString("         ");
    setCursor(10, 3);
    putNumber(c.value);
    // The longest number has six characters, so comparing seven cells also shows that a blank
    // follows each of them.
    EXPECT_EQ(gridText(10, 3, 7), std::string(c.shown) + std::string(7 - strlen(c.shown), ' '));
  }
  setCursor(75, 12);
  putStringNumber("IQ:", 2);
  EXPECT_EQ(pc::textGridChar(77, 11), '2');  // column 78
}

TEST_F(TextOutputTest, PanelRightClearOfNothingBlanksTheRightEdge) {
  useAdapter(VGA);
  setCursor(73, 9);
  // The letters fill columns 73..80, so "ab" lies just left of the panel and has to survive while
  // "cdefgh" is wiped.
  putString("abcdefgh");
  panelRightClear("", 9);
  EXPECT_EQ(gridText(73, 9, 8), "ab      ");
  EXPECT_EQ(cursorColumn(), 75);
  EXPECT_EQ(cursorRow(), 9);
  for (int col = 75; col <= 80; ++col) EXPECT_TRUE(allPixels(capturePicture(), 8 * (col - 1), 8 * 14, 8, 14, 0));
}

TEST_F(TextOutputTest, PanelTextsAtBothEdges) {
  useAdapter(VGA);
  panelLeft("LeftXX", 7);
  panelLeftClear("ab", 7);
  panelRight("RIGHT!", 8);
  panelRight("zz", 8);
  // The clearing variant removes the rest of "LeftXX", while plain panelRight overwrites only as
  // many cells as it has letters, so "GHT!" stays behind "zz".
  EXPECT_EQ(gridText(1, 7, 7), "ab     ");
  EXPECT_EQ(gridText(75, 8, 6), "zzGHT!");
}

TEST_F(TextOutputTest, TextTakesTheColourOnEgaAndIsWhiteOnCga) {
  useAdapter(VGA);
  setTextColour(12);
  setCursor(3, 3);
  putChar('W');
  EXPECT_TRUE(cellInColour(3, 3, 12));

  useAdapter(CGA);
  // Read after the adapter switch, so the comparison shows only what setTextColour does on CGA.
  const uint8_t before = textColour;
  setTextColour(4);
  EXPECT_EQ(textColour, before);
  setCursor(3, 3);
  putChar('W');
  EXPECT_TRUE(cellInColour(3, 3, 15));
}

TEST_F(TextOutputTest, ColourTextRowsColoursOneRowOrClearsAndColoursTheScreen) {
  // Row 0 stands for the whole screen and also sets text mode, which gives the single-row call
  // below a known start of attribute 0x07.
  colourTextRows(0x07, 0);
  setCursor(5, 25);
  putString("xyz");
  // Set to the graphics segment on purpose, so the check below proves that colourTextRows itself
  // puts 0xB800 back.
  display.videoBase = 0xA000;
  colourTextRows(0x1E, 25);
  EXPECT_EQ(display.videoBase, 0xB800);
  // Each text row takes 160 bytes, characters at even offsets and attributes at odd ones. Row 25
  // starts at 24 * 160 = 3840, so its attributes are 3841..3999, and 3839 is the last attribute of
  // row 24.
  for (int offset = 3841; offset <= 3999; offset += 2) ASSERT_EQ(support::adapterB800Byte(static_cast<uint16_t>(offset)), 0x1E);
  EXPECT_EQ(support::adapterB800Byte(3839), 0x07);
  EXPECT_EQ(support::adapterB800Byte(3840 + 8), 'x');  // the characters are kept

  display.videoBase = 0xA000;
  colourTextRows(0x02, 0);
  EXPECT_EQ(display.videoBase, 0xB800);
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Text80x25);
  for (int offset = 1; offset < 4000; offset += 2) ASSERT_EQ(support::adapterB800Byte(static_cast<uint16_t>(offset)), 0x02);
  EXPECT_EQ(support::adapterB800Byte(3840 + 8), ' ');  // the mode set cleared the text
  EXPECT_EQ(cursorColumn(), 1);
  EXPECT_EQ(cursorRow(), 1);
}

TEST_F(TextOutputTest, ColourTextRowsIgnoresRowsOffTheScreen) {
  colourTextRows(0x07, 0);
  colourTextRows(0x4F, 26);
  colourTextRows(0x4F, -1);
  // The scan runs past the 4000 bytes of the visible page because a row 26 would occupy offsets
  // 4000..4159.
  for (int offset = 1; offset < 4200; offset += 2) {
    ASSERT_NE(support::adapterB800Byte(static_cast<uint16_t>(offset)), 0x4F) << offset;
  }
}

// ---- The side panel. ----

class SidePanelTest : public TextOutputTest {
 protected:
  // The base set-up and the adapter switch come before the drawing. The texts left here are what
  // drawSidePanel has to overwrite or blank, so leftovers show up as failures.
  void SetUp() override {
    TextOutputTest::SetUp();
    useAdapter(VGA);
    // What an earlier panel and prompt left on the screen.
    panelLeft("Left", 17);
    panelLeft("Move", 18);
    panelLeft("Select", 1);
    panelLeft("Letter", 2);
    panelLeft("(a..z)", 3);
    panelLeft("Two", 14);
    panelLeft("Player", 15);
    panelLeft("NEGATE", 10);
    panelRight("EDIT. ", 12);
  }
};

TEST_F(SidePanelTest, RightToMoveWithTwoPlayersAndBothModes) {
  gameState.sideToMove = 2;
  gameState.twoPlayer = 1;
  gameState.negateMode = 1;
  gameState.doubleMode = 1;
  gameState.iqLevel = 2;
  drawSidePanel();
  EXPECT_EQ(gridText(1, 14, 6), "Two   ");
  EXPECT_EQ(gridText(1, 15, 6), "Player");
  EXPECT_EQ(gridText(75, 12, 6), "IQ:2  ");
  EXPECT_EQ(gridText(75, 14, 6), "F10 = ");
  EXPECT_EQ(gridText(75, 15, 6), "Help  ");
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(gridText(1, row, 6), "      ");
  EXPECT_EQ(gridText(75, 17, 6), "Right ");
  EXPECT_EQ(gridText(75, 18, 6), "Move  ");
  EXPECT_EQ(gridText(1, 17, 6), "      ");
  EXPECT_EQ(gridText(1, 18, 6), "      ");
  EXPECT_TRUE(allPixels(capturePicture(), 0, 16 * 14, 48, 28, 0));
  EXPECT_EQ(gridText(1, 10, 6), "NEGATE");
  EXPECT_EQ(gridText(1, 12, 6), "DOUBLE");

  EXPECT_TRUE(cellInColour(1, 14, 12));   // Two
  EXPECT_TRUE(cellInColour(75, 12, 10));  // IQ:
  EXPECT_TRUE(cellInColour(78, 12, 10));  // its digit
  EXPECT_TRUE(cellInColour(75, 14, 6));   // F10 =
  EXPECT_TRUE(cellInColour(75, 17, 15));  // Right
  EXPECT_TRUE(cellInColour(1, 10, 13));   // NEGATE
  EXPECT_TRUE(cellInColour(1, 12, 13));   // DOUBLE
}

TEST_F(SidePanelTest, LeftToMoveOnePlayerEditModeNoModes) {
  // The fixture leaves only "Left" in row 17, so this gives the right side a stale text to be
  // erased when Left is to move.
  panelRight("Right", 17);
  gameState.sideToMove = 1;
  gameState.twoPlayer = 0;
  gameState.editMode = 1;
  gameState.negateMode = 0;
  gameState.doubleMode = 0;
  drawSidePanel();
  EXPECT_EQ(gridText(1, 14, 6), "      ");
  EXPECT_EQ(gridText(1, 15, 6), "      ");
  // In edit mode this cell group holds "EDIT. " in colour 12 where the IQ level would stand in
  // colour 10.
  EXPECT_EQ(gridText(75, 12, 6), "EDIT. ");
  EXPECT_TRUE(cellInColour(75, 12, 12));
  EXPECT_EQ(gridText(1, 17, 6), "Left  ");
  EXPECT_EQ(gridText(1, 18, 6), "Move  ");
  EXPECT_EQ(gridText(75, 17, 6), "      ");
  EXPECT_EQ(gridText(75, 18, 6), "      ");
  EXPECT_TRUE(cellInColour(1, 17, 15));
  EXPECT_EQ(gridText(1, 10, 6), "      ");
  EXPECT_EQ(gridText(1, 12, 6), "      ");
}

TEST_F(SidePanelTest, IqOneAfterEditMode) {
  gameState.sideToMove = 1;
  gameState.iqLevel = 1;
  drawSidePanel();
  // "IQ:1" is shorter than the "EDIT. " left by the fixture; without blanking, the full stop would
  // remain at column 79.
  EXPECT_EQ(gridText(75, 12, 6), "IQ:1  ");
}

TEST_F(SidePanelTest, OnCgaEveryPanelTextIsWhite) {
  useAdapter(CGA);
  gameState.sideToMove = 2;
  gameState.twoPlayer = 1;
  gameState.negateMode = 1;
  drawSidePanel();
  // These three texts are drawn in colours 12, 10 and 13 on VGA, and on CGA each must come out as
  // 15.
  EXPECT_TRUE(cellInColour(1, 14, 15));
  EXPECT_TRUE(cellInColour(75, 12, 15));
  EXPECT_TRUE(cellInColour(1, 10, 15));
  EXPECT_EQ(gridText(75, 17, 5), "Right");
}

}  // namespace
}  // namespace displaytest
