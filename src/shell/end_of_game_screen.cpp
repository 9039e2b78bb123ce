// The end-of-game screen: the rules say whether the game is over, this shows it.
#include "shell/end_of_game_screen.h"

#include "common/board.h"
#include "common/int16.h"
#include "common/key_codes.h"
#include "devices/keyboard.h"
#include "devices/sound.h"
#include "display/board_view.h"
#include "display/video_modes.h"
#include "rules/end_of_game.h"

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

int16_t checkGameOver() {
  if (gameIsOver() == 0) return 0;

  // The banner goes over the top rows of the maze in small-layout cell positions.
  setLayout(kSmallLayout);
  for (int16_t line = 0; line < 4; ++line) {
    drawGlyphText(kBannerLines[line], kBannerCol, i16(line + 1));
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
