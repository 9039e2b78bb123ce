// The game's MoveView: board cells and ball steps through the board view, the scores, the side
// panel and the computer's progress texts at its right edge, speaker tones and retrace waits.
#include "display/board_move_view.h"

#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/board_view.h"
#include "display/text_output.h"

namespace {

constexpr int16_t kThinkingColour = 2;  // green
constexpr int16_t kMovingColour = 10;   // light green
constexpr int16_t kPanelTop = 5;
constexpr int16_t kPanelBottom = 6;

uint8_t capital(int16_t letter) { return static_cast<uint8_t>(letter + 64); }

// "Hmm.." in green, and the row below it blank.
void showThinking() {
  setTextColour(kThinkingColour);
  panelRightClear("Hmm..", kPanelTop);
  panelRightClear("", kPanelBottom);
}

// "Hmm.." again, followed by the letter tried.
void showLetterTried(int16_t letter) {
  panelRight("Hmm..", kPanelTop);
  putChar(capital(letter));
}

// "I take" in light green, and below it the letter and its value.
void showLetterTaken(int16_t letter, int16_t value) {
  setTextColour(kMovingColour);
  panelRightClear("I take", kPanelTop);
  panelRightClear("", kPanelBottom);
  putChar(capital(letter));
  putStringNumber("=", value);
}

}  // namespace

const MoveView displayMoveView = {
    .cell = drawCell,
    .ballStep = animateBallStep,
    .score = drawScore,
    .scores = drawScores,
    .sidePanel = drawSidePanel,
    .thinking = showThinking,
    .letterTried = showLetterTried,
    .letterTaken = showLetterTaken,
    .tone = playTone,
    .retrace = waitRetrace,
};
