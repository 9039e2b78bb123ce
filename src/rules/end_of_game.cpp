// The end of a game: no ball or no letter left in the play area.
#include "rules/end_of_game.h"

#include "common/key_codes.h"
#include "devices/keyboard.h"
#include "devices/sound.h"
#include "display/board_view.h"
#include "display/video_modes.h"
#include "rules/ball_list.h"

int16_t codeCounts[kGlyphCodes];

namespace {

// The banner: a box of wall tiles ("&" shows WALL in glyph text), 34 cells by 4.
constexpr const char* kBannerLines[4] = {
    "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&",
    "&                                &",
    "&                                &",
    "&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&",
};
constexpr int16_t kBannerCol = 4;

}  // namespace

int16_t countCells() {
  for (int16_t& count : codeCounts) count = 0;
  int16_t cells = 0;
  for (int16_t row = geometry.lastRow; row >= geometry.firstRow; --row) {
    for (int16_t col = geometry.lastCol; col >= geometry.firstCol; --col) {
      const CellCode code = getCell(col, row);
      ++codeCounts[code & 63];
      if (code >= LETTER_A && code <= VOID) ++cells;
    }
  }
  return cells;
}

int16_t gameIsOver() {
  buildBallList();
  if (ballCount != 0 && countCells() != 0) return 0;
  return 1;
}

int16_t checkGameOver() {
  if (gameIsOver() == 0) return 0;

  // The banner goes over the top rows of the maze in small-layout cell positions.
  setLayout(0);
  for (int16_t line = 0; line < 4; ++line) {
    drawGlyphText(kBannerLines[line], kBannerCol, static_cast<int16_t>(line + 1));
  }
  if (gameState.scoreLeft > gameState.scoreRight) {
    drawGlyphText(" LEFT PLAYER WINS.", 12, 2);
  } else if (gameState.scoreLeft < gameState.scoreRight) {
    drawGlyphText("RIGHT PLAYER WINS.", 12, 2);
  } else {
    drawGlyphText("ITS A DRAW.", 15, 2);
  }
  drawGlyphText("GAME OVER, HIT SPACE.", 11, 3);
  playSweep();
  playSweep();
  while (pollKey() != kSpace) {
  }
  return 1;
}

void resetCodeCounts() {
  for (int16_t& count : codeCounts) count = 0;
}
