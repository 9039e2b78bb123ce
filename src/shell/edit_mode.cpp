// Edit mode of the play loop: the cursor, its blink, moving it and placing codes under it.
#include "shell/edit_mode.h"

#include "common/board.h"
#include "common/int16.h"
#include "common/key_codes.h"
#include "devices/clock.h"
#include "devices/mouse.h"
#include "devices/retrace.h"
#include "display/board_view.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "shell/play_input.h"

const char kEditKeys[] = "OPQKMGHI abcdefghijklmnopqrstuvwxyz0123456789:;<=>?@ABCD\r";

// Indexed by the position of the direction key: End, Down, PgDn, Left, Right, Home, Up, PgUp.
const int16_t editStepX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
const int16_t editStepY[8] = {1, 1, 1, 0, 0, -1, -1, -1};

int32_t blinkPhase = 0;

namespace {

constexpr int16_t kDirectionKeys = 8;

bool insidePlayArea(int16_t col, int16_t row) {
  return col >= geometry.firstCol && col <= geometry.lastCol && row >= geometry.firstRow &&
         row <= geometry.lastRow;
}

void placeUnderCursor(CellCode code) { board[editRow * geometry.rowStride + editCol] = code; }

}  // namespace

void editPrompt() {
  setTextColour(10);
  setCursor(1, 1);
  putString("EDIT\nMODE");
  if (gameState.editCursorBlink) drawCell(editCol, editRow, CURSOR);
}

void editBlink() {
  const int32_t t = readTicks() & 4;
  if (t == blinkPhase) return;
  blinkPhase = t;
  waitRetrace();
  if (!gameState.editCursorBlink) return;
  if (blinkPhase != 0) {
    setCell(editCol, editRow, -1);  // the cursor vanishes, the cell's content shows
  } else {
    drawCell(editCol, editRow, CURSOR);
  }
}

void editCommand() {
  if (gameState.editCursorBlink) setCell(editCol, editRow, -1);
  if (keyIndex >= 0 && keyIndex < kDirectionKeys) {
    const int16_t col = i16(editCol + editStepX[keyIndex]);
    const int16_t row = i16(editRow + editStepY[keyIndex]);
    if (insidePlayArea(col, row)) {
      editCol = col;
      editRow = row;
    }
    return;
  }
  if (lastKey == kEnter) {
    gameState.editMode = 0;
    setCell(editCol, editRow, -1);
    gameState.mouseOn = 1;
    showMouse();
    return;
  }
  // The new code is stored without drawing; it shows when the cell is next redrawn.
  if (lastKey >= 'a' && lastKey <= 'z') placeUnderCursor(static_cast<CellCode>(lastKey - 96));
  if (lastKey >= 48 && lastKey <= 68) placeUnderCursor(static_cast<CellCode>(lastKey - 19));
  if (lastKey == ' ') placeUnderCursor(EMPTY);
}

void resetEditModeRecords() { blinkPhase = 0; }
