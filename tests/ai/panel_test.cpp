// What the computer player writes in the side panel, on the emulated PC.
#include <gtest/gtest.h>

#include <string>

#include "ai/computer_move.h"
#include "display/board_view.h"
#include "display/text_output.h"
#include "rules/board_fixture.h"
#include "rules/machine_fixture.h"
#include "rules/maze_generator.h"
#include "support/pixel_index.h"

namespace {

using namespace fixture;

// Runs the computer player on the emulated PC and reads its messages back from the screen, as
// characters through panelText and as colours through pixelIndexAt. SetUp resets the records and
// starts the machine before each test; a test then builds its board, sets the options and calls
// computerMove or chooseByLookahead. Panel row 5 carries the message and row 6 the letter with its
// value.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRecords();
    startMachine(0);
  }
  // Score difference seen from the side to move, so after a move it is the mover's lead only while
  // sideToMove still names the mover.
  static int16_t lead() {
    return gameState.sideToMove == 1
               ? static_cast<int16_t>(gameState.scoreLeft - gameState.scoreRight)
               : static_cast<int16_t>(gameState.scoreRight - gameState.scoreLeft);
  }
  // The palette indices used by the text pixels of panel row `row` (columns 75..80).
  static bool textPixelsAre(int row, int colour) {
    // Keeps a blank row from passing for every colour.
    bool any = false;
    for (int y = (row - 1) * 14; y < row * 14; ++y) {
      for (int x = 74 * 8; x < 80 * 8; ++x) {
        const int index = support::pixelIndexAt(x, y);
        if (index == 0) continue;
        if (index != colour) return false;
        any = true;
      }
    }
    return any;
  }
};

TEST_F(Panel, Iq2MoveShowsTheLetterAndTheLeadItEndsWith) {
  for (int big = 0; big <= 1; ++big) {
    for (uint16_t seed : {uint16_t{21}, uint16_t{22}, uint16_t{23}}) {
      resetRecords();
      startMachine(static_cast<int16_t>(big));
      gameState.showMoves = 0;
      generateMaze(seed);
      redrawBoard();
      // Odd seeds play side 2 and even seeds side 1, so both branches of lead() are used.
      gameState.sideToMove = static_cast<int16_t>(1 + seed % 2);
      gameState.iqLevel = 2;
      computerMove();
      ASSERT_NE(chosenLetter, 0);
      EXPECT_EQ(panelText(5), "I take");
      const std::string expected =
          std::string(1, static_cast<char>('A' + chosenLetter - 1)) + "=" + std::to_string(lead());
      EXPECT_EQ(panelText(6).substr(0, expected.size()), expected) << "seed " << seed;
      EXPECT_TRUE(textPixelsAre(5, 10));
      EXPECT_TRUE(textPixelsAre(6, 10));
    }
  }
}

TEST_F(Panel, Iq1MoveShowsTheWinningWeight) {
  emptyArena();
  paint(10, 5, {"o", "o", "A"});
  put(20, 20, 2);
  gameState.iqLevel = 1;
  computerMove();
  EXPECT_EQ(panelText(5), "I take");
  // 1 for A being present plus 2 for the lower ball, which has one ball above it; B weighs only 1.
  EXPECT_EQ(panelText(6), "A=3   ");
}

TEST_F(Panel, LookaheadShowsItsProgressAndLeavesTheBoardOnScreenAlone) {
  // Ten letters make J the last trial.
  gameState.alphabetSize = 10;
  gameState.showMoves = 0;
  generateMaze(31);
  redrawBoard();
  setTextColour(2);
  const std::vector<uint8_t> before = screenBytes();
  chooseByLookahead();
  EXPECT_EQ(panelText(5), "Hmm..J");  // the last letter tried
  EXPECT_TRUE(textPixelsAre(5, 2));
  const std::vector<uint8_t> after = screenBytes();
  // A plane is 350 lines of 80 bytes, 28000 in all, and screenBytes holds the four planes one
  // after another.
  for (int plane = 0; plane < 4; ++plane) {
    for (int offset = 0; offset < 28000; ++offset) {
      const int y = offset / 80, xByte = offset % 80;
      if (y >= 4 * 14 && y < 5 * 14 && xByte >= 74) continue;  // the progress line
      ASSERT_EQ(after[plane * 28000 + offset], before[plane * 28000 + offset])
          << "plane " << plane << " line " << y << " byte " << xByte;
    }
  }
}

TEST_F(Panel, NoMoveLeavesHmmAndABlankLine) {
  emptyArena();
  put(10, 5, BALL);
  put(10, 10, VOID);
  for (int16_t iq : {int16_t{1}, int16_t{2}}) {
    gameState.iqLevel = iq;
    computerMove();
    EXPECT_EQ(chosenLetter, 0);
    EXPECT_EQ(panelText(5), "Hmm.. ");
    EXPECT_EQ(panelText(6), "      ");
  }
}

}  // namespace
