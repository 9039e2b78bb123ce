// Fuzz target: the two hit tests of the mouse over the whole 16-bit range of positions, the
// board cell under the pointer (cellAtPixel) in every layout of every adapter, and the pop-up
// menu's item under the pointer (menuItemAt) for menus of every width and length that fit.
//
// Whatever the position, cellAtPixel gives 0 or a Board element of a cell in columns 1..lastCol
// and rows 1..lastRow whose box on the screen holds the position, or lies less than one cell to
// its right or below it (the divisions truncate toward zero); menuItemAt gives 0..count, and an
// item only for a position inside that item's row of the box.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/board.h"
#include "devices/mouse.h"
#include "dialogs/popup_menu.h"
#include "display/video_modes.h"
#include "shell/game_records.h"
#include "shell/program.h"

namespace {

void fail(const char* what, int a, int b) {
  std::fprintf(stderr, "%s (%d, %d)\n", what, a, b);
  std::abort();
}

void checkCell(int16_t x, int16_t y) {
  const int16_t cell = cellAtPixel(x, y);
  if (cell == 0) return;
  if (cell < 0 || cell >= kBoardCells) fail("cell outside the Board", x, y);
  const int col = (cell - 1) % kRowStride + 1;
  const int row = (cell - 1) / kRowStride;
  if (col < 1 || col > geometry.lastCol || row < 1 || row > geometry.lastRow)
    fail("cell outside the bounds", x, y);
  const int width = 8 * geometry.cellWidthBytes;
  const int left = 8 * geometry.originXBytes + (col - 1) * width;
  const int top = geometry.originYPx + (row - 1) * geometry.cellHeightPx;
  const bool inColumn = (x >= left && x < left + width) || (col == 1 && x < left && x > left - width);
  const bool inRow = (y >= top && y < top + geometry.cellHeightPx) ||
                     (row == 1 && y < top && y > top - geometry.cellHeightPx);
  if (!inColumn || !inRow) fail("cell not under the pointer", x, y);
}

void checkMenu(int16_t width, int16_t count, int16_t x, int16_t y) {
  const int16_t item = menuItemAt(width, count, x, y);
  if (item < 0 || item > count) fail("menu item out of range", x, y);
  if (item == 0) return;
  const int rowPx = display.textRowPx;
  const bool inItem = x >= 0 && x <= 8 * width && y >= item * rowPx && y < (item + 1) * rowPx;
  if (!inItem) fail("menu item not under the pointer", x, y);
}

int16_t word(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // A mode set clears the whole adapter: done only when the adapter changes.
  static int16_t adapter = -1;
  if (adapter != data[0] % 3) {
    resetGameRecords();
    adapter = static_cast<int16_t>(data[0] % 3);
    gameState.videoType = adapter;
    enterGraphicsMode();
  }
  constexpr LayoutKind kLayouts[3] = {kSmallLayout, kTextLayout, kBigLayout};
  setLayout(kLayouts[data[1] % 3]);
  // A menu that fits the box's 40-character line and the screen's height.
  const int16_t width = static_cast<int16_t>(2 + data[2] % 38);
  const int screenHeight = gameState.videoType == CGA ? 200 : 350;
  const int16_t maxCount = static_cast<int16_t>(screenHeight / display.textRowPx - 2);
  const int16_t count = static_cast<int16_t>(1 + (data[2] >> 3) % maxCount);
  for (size_t i = 3; i + 4 <= size; i += 4) {
    const int16_t x = word(data + i), y = word(data + i + 2);
    checkCell(x, y);
    checkMenu(width, count, x, y);
  }
  return 0;
}
