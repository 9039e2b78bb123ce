// The mouse driver's four functions as the game uses them, and the pixel-to-cell mapping.
#include "devices/mouse.h"

#include "common/board.h"
#include "common/int16.h"
#include "pc/mouse_driver.h"

int16_t mouseButtons = 0;
int16_t mouseX = 0;
int16_t mouseY = 0;

void resetMouse() { pc::mouseReset(); }

void showMouse() {
  if (gameState.mouseOn) pc::mouseShow();
}

void hideMouse() {
  if (gameState.mouseOn) pc::mouseHide();
}

int16_t readMouse() {
  mouseButtons = 0;
  if (gameState.mouseOn) pc::mouseRead(mouseButtons, mouseX, mouseY);
  return mouseButtons;
}

int16_t cellAtPixel(int16_t x, int16_t y) {
  // Signed 16-bit divisions that truncate toward zero: a position less than one cell left of or
  // above the board's origin still gives column 1 or row 1.
  const int16_t column = i16((x - 8 * geometry.originXBytes) / (8 * geometry.cellWidthBytes) + 1);
  const int16_t row = i16((y - geometry.originYPx) / geometry.cellHeightPx + 1);
  if (column < 1 || column > geometry.lastCol || row < 1 || row > geometry.lastRow) return 0;
  return i16(row * geometry.rowStride + column);
}

void resetMouseRecords() {
  mouseButtons = 0;
  mouseX = 0;
  mouseY = 0;
}
