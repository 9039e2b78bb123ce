// The side panel: players, the computer's IQ or edit mode, the help key, the side to move and the
// NEGATE and DOUBLE modes, at the left and right edges of the game screen.
#include "common/board.h"
#include "display/text_output.h"

namespace {

constexpr int16_t kLightRed = 12;
constexpr int16_t kLightGreen = 10;
constexpr int16_t kBrown = 6;
constexpr int16_t kWhite = 15;
constexpr int16_t kLightMagenta = 13;
const char kBlank[] = "      ";

}  // namespace

void drawSidePanel() {
  setTextColour(kLightRed);
  if (gameState.twoPlayer) {
    panelLeft("Two", 14);
    panelLeft("Player", 15);
  } else {
    panelLeftClear("", 14);
    panelLeftClear("", 15);
  }

  if (gameState.editMode) {
    setTextColour(kLightRed);
    panelRight("EDIT. ", 12);
  } else {
    setTextColour(kLightGreen);
    panelRightClear("IQ:", 12);
    putNumber(gameState.iqLevel);
  }

  setTextColour(kBrown);
  panelRight("F10 =", 14);
  panelRight("Help", 15);

  // The prompt rows at the top left, rewritten by the play loop after the panel.
  setTextColour(kWhite);
  panelLeft(kBlank, 1);
  panelLeft(kBlank, 2);
  panelLeft(kBlank, 3);

  if (gameState.sideToMove == 1) {
    panelLeft("Left", 17);
    panelLeft("Move", 18);
    panelRight(kBlank, 17);
    panelRight(kBlank, 18);
  } else {
    panelRight("Right", 17);
    panelRight("Move", 18);
    panelLeft(kBlank, 17);
    panelLeft(kBlank, 18);
  }

  setTextColour(kLightMagenta);
  panelLeft(gameState.negateMode ? "NEGATE" : kBlank, 10);
  panelLeft(gameState.doubleMode ? "DOUBLE" : kBlank, 12);
}
