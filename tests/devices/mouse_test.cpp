// The mouse operations: cellAtPixel in every layout, and the mouseOn switch.
#include <gtest/gtest.h>

#include "common/board.h"
#include "devices/mouse.h"
#include "devices/retrace.h"
#include "display/video_modes.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/power_on.h"

namespace {

struct PixelCase {
  int16_t videoType;
  int16_t bigGlyphs;   // the board layout: 0 small, 1 big
  int16_t x, y;
  int16_t element;     // 0: no cell
};

class CellAtPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(CellAtPixel, GivesTheElementUnderThePointer) {
  const PixelCase& c = GetParam();
  resetBoardRecords();
  resetDisplayState();
  resetRetrace();
  gameState.videoType = c.videoType;
  setLayout(boardLayout(c.bigGlyphs));
  EXPECT_EQ(cellAtPixel(c.x, c.y), c.element) << "pixel " << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CellAtPixel,
    ::testing::Values(
        // Small layout, EGA/VGA: 16 x 14 cells from (0, 0).
        PixelCase{VGA, 0, 0, 0, 41},          // column 1, row 1
        PixelCase{VGA, 0, 639, 349, 0},       // column 40 lies right of lastCol 36
        PixelCase{VGA, 0, 100, 20, 87},       // column 7, row 2
        PixelCase{VGA, 0, 575, 335, 24 * 40 + 36},  // column 36, row 24: the last cell
        PixelCase{VGA, 0, 20, 336, 0},        // row 25, the floor, is not a cell
        PixelCase{EGA, 0, 10, 30, 3 * 40 + 1},  // a hopper cell left of the wall counts
        // Big layout, EGA/VGA: 24 x 21 cells from byte column 1.
        PixelCase{VGA, 1, 0, 0, 41},         // left of the board: still column 1
        PixelCase{VGA, 1, 7, 0, 41},
        PixelCase{VGA, 1, 31, 0, 41},
        PixelCase{VGA, 1, 32, 0, 42},
        PixelCase{VGA, 1, 8, 315, 0},        // row 16, beyond lastRow 15
        PixelCase{VGA, 1, 8, 314, 15 * 40 + 1},
        PixelCase{VGA, 1, 8 + 24 * 24, 20, 0},  // column 25, beyond lastCol 24
        // Big layout, CGA: 16 x 8 cells from (72, 20).
        PixelCase{CGA, 1, 80, 13, 41},       // less than one cell above the origin: row 1
        PixelCase{CGA, 1, 80, 11, 0},        // row 0
        PixelCase{CGA, 1, 72 + 16 * 23, 20 + 8 * 14, 15 * 40 + 24},
        // Small layout, CGA: 16 x 8 cells.
        PixelCase{CGA, 0, 100, 20, 3 * 40 + 7},
        PixelCase{CGA, 0, 100, 199, 0}));     // row 25

// A host whose machine clock only moves when the game waits, as the built-in one does.
TEST(Mouse, ReadsNothingAndKeepsThePositionWhileMouseIsOff) {
  pc::powerOn(nullptr);
  resetBoardRecords();
  resetMouseRecords();
  gameState.mouseOn = 1;
  resetMouse();
  pc::mouseSetState(123, 45, 2);
  EXPECT_EQ(readMouse(), 2);
  EXPECT_EQ(mouseX, 123);
  EXPECT_EQ(mouseY, 45);

  gameState.mouseOn = 0;
  pc::mouseSetState(300, 200, 1);
  EXPECT_EQ(readMouse(), 0);
  EXPECT_EQ(mouseButtons, 0);
  EXPECT_EQ(mouseX, 123);
  EXPECT_EQ(mouseY, 45);
}

TEST(Mouse, ShowAndHideFollowTheLastCallOnlyWhileMouseIsOn) {
  pc::powerOn(nullptr);
  resetBoardRecords();
  gameState.mouseOn = 1;
  resetMouse();
  EXPECT_FALSE(pc::mousePointerVisible());
  showMouse();
  EXPECT_TRUE(pc::mousePointerVisible());
  hideMouse();
  hideMouse();
  showMouse();
  EXPECT_TRUE(pc::mousePointerVisible());
  gameState.mouseOn = 0;
  hideMouse();  // inert while the mouse is off
  EXPECT_TRUE(pc::mousePointerVisible());
}

}  // namespace
