// The computer player's choice, with drawing off except where computerMove itself turns it on.
#include <gtest/gtest.h>

#include "ai/computer_move.h"
#include "ai/flow_map.h"
#include "rules/ball_list.h"
#include "rules/board_fixture.h"
#include "rules/end_of_game.h"
#include "rules/maze_generator.h"
#include "rules/moves.h"
#include "rules/rng.h"

namespace {

using namespace fixture;

class ComputerPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRecords();
    emptyArena();
  }
  static void weigh() {
    countCells();
    buildFlowMap();
    buildLetterWeights();
  }
  static int16_t flowAt(int col, int row) { return flowMap[row * kRowStride + col]; }
  static int16_t lead() {
    return gameState.sideToMove == 1
               ? static_cast<int16_t>(gameState.scoreLeft - gameState.scoreRight)
               : static_cast<int16_t>(gameState.scoreRight - gameState.scoreLeft);
  }
};

TEST_F(ComputerPlayer, FlowWeightsGrowWithTheBallsAbove) {
  const struct {
    const char* name;
    std::initializer_list<const char*> picture;  // painted at (10, 5)
    int col, row;                                // the ball weighed
    int16_t weight;
  } cases[] = {
      {"a lone ball", {"o"}, 10, 5, 1},
      {"under a stack of two", {"o", "o", "o"}, 10, 7, 3},
      {"under two side by side", {"oo", "o "}, 10, 6, 3},
      {"under three side by side", {"ooo", " o "}, 11, 6, 3},
      {"three rows of three", {"ooo", "ooo", "ooo"}, 11, 7, 9},
      {"a letter under a ball", {"o", "A"}, 10, 6, 0},
  };
  for (const auto& c : cases) {
    emptyArena();
    paint(10, 5, c.picture);
    buildFlowMap();
    EXPECT_EQ(flowAt(c.col, c.row), c.weight) << c.name;
  }
}

TEST_F(ComputerPlayer, FlowWeightsIgnoreBallsOutsideThePlayArea) {
  put(4, 9, BALL);  // outside, beside the left wall
  put(5, 10, BALL);  // in the side wall column: in the play area
  put(6, 11, BALL);
  buildFlowMap();
  EXPECT_EQ(flowAt(4, 9), 0);
  EXPECT_EQ(flowAt(5, 10), 1);
  EXPECT_EQ(flowAt(6, 11), 2);
}

// A column of three balls on X, with Y below-left and Z below-right of the lowest ball.
TEST_F(ComputerPlayer, ColumnOfThreeBallsWeighsTheThreeLettersBelowIt) {
  paint(9, 5, {" o ", " o ", " o ", "YXZ"});
  put(20, 20, 1);  // an A with no ball above it
  weigh();
  EXPECT_EQ(flowAt(10, 5), 1);
  EXPECT_EQ(flowAt(10, 6), 2);
  EXPECT_EQ(flowAt(10, 7), 3);
  EXPECT_EQ(letterWeights[24], 4);  // X
  EXPECT_EQ(letterWeights[25], 4);  // Y
  EXPECT_EQ(letterWeights[26], 4);  // Z
  EXPECT_EQ(letterWeights[1], 1);
  EXPECT_EQ(letterWeights[2], 0);   // absent
  EXPECT_EQ(letterWeights[BALL], 1 + 1 + 2);
  EXPECT_EQ(letterWeights[EMPTY], 1 + 2 * 1 + 2 * 2);
  chooseByFlow();
  EXPECT_EQ(chosenLetter, 24);  // equal weights: the earliest letter
  EXPECT_EQ(bestValue, 4);
}

TEST_F(ComputerPlayer, FlowChoiceInNegateModeTakesTheLightestLetterPresent) {
  paint(9, 5, {" o ", "DCB"});   // B, C and D each weigh 2
  put(20, 20, 5);                // E: no ball above, weight 1
  put(22, 20, 6);                // F: weight 1 too, later in the alphabet
  const struct {
    int16_t negate;
    int16_t letter, value;
  } cases[] = {{0, 2, 2}, {1, 5, 1}};
  for (const auto& c : cases) {
    gameState.negateMode = c.negate;
    weigh();
    chooseByFlow();
    EXPECT_EQ(chosenLetter, c.letter) << "negate " << c.negate;
    EXPECT_EQ(bestValue, c.value) << "negate " << c.negate;
  }
}

TEST_F(ComputerPlayer, BallsPastThe300thAddNoWeight) {
  for (int col = 6; col <= 35; ++col) put(col, 23, 1);
  for (int row = 13; row <= 22; ++row) {
    for (int col = 6; col <= 35; ++col) put(col, row, BALL);
  }
  put(20, 1, BALL);
  put(20, 2, 17);  // Q under the 301st ball
  weigh();
  EXPECT_EQ(letterWeights[17], 1);
}

TEST_F(ComputerPlayer, LookaheadLeavesNoTrace) {
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    for (uint16_t seed : {uint16_t{5}, uint16_t{6}, uint16_t{7}}) {
      generateMaze(seed);
      // Play a few moves so that objects are hit and modes change.
      for (CellCode letter : {CellCode{1}, CellCode{5}, CellCode{9}, CellCode{13}}) {
        if (removeLetter(letter) > 0) dropBalls();
      }
      gameState.negateMode = 1;
      gameState.sideToMove = 2;
      const BoardCopy before = boardCopy();
      const GameState state = gameState;
      chooseByLookahead();
      EXPECT_NE(chosenLetter, 0);
      EXPECT_EQ(boardCopy(), before) << "seed " << seed;
      EXPECT_EQ(gameState.scoreLeft, state.scoreLeft);
      EXPECT_EQ(gameState.scoreRight, state.scoreRight);
      EXPECT_EQ(gameState.negateMode, state.negateMode);
      EXPECT_EQ(gameState.doubleMode, state.doubleMode);
      EXPECT_EQ(gameState.sideToMove, 2);
      EXPECT_EQ(gameState.showMoves, 1);
    }
  }
}

// A trial whose explosion reaches row 0, outside the maze's rows, must leave no trace there
// either, or the real move would not repeat it.
TEST_F(ComputerPlayer, LookaheadRestoresRowsOutsideTheMaze) {
  paint(10, 1, {"o g", "Ag ", "g  "});
  put(12, 0, GELIGNITE);
  put(20, 20, 2);
  const BoardCopy before = boardCopy();
  chooseByLookahead();
  EXPECT_EQ(boardCopy(), before);
}

TEST_F(ComputerPlayer, EqualOutcomesGoToTheEarliestLetter) {
  // Nothing can fall whatever is removed: every trial is worth the same.
  paint(19, 10, {"=o=", "==="});
  put(8, 20, 4);
  put(9, 20, 3);
  chooseByLookahead();
  EXPECT_EQ(chosenLetter, 3);
  EXPECT_EQ(bestValue, 1000);
  EXPECT_EQ(gameState.showMoves, 1);
}

TEST_F(ComputerPlayer, LookaheadTakesTheBestLead) {
  // Removing B lets one ball score; removing C lets two.
  paint(9, 20, {" o oo ", "=B=CC=", "= =  ="});
  gameState.sideToMove = 2;
  gameState.scoreRight = 90;
  chooseByLookahead();
  EXPECT_EQ(chosenLetter, 3);
  EXPECT_EQ(bestValue, 1000 - 10 + 2);
}

TEST_F(ComputerPlayer, FarBehindItStillPlaysItsBestLetter) {
  paint(9, 20, {" o ", "=C="});
  put(20, 21, 2);
  gameState.scoreLeft = 0;
  gameState.scoreRight = 1500;
  gameState.iqLevel = 2;
  computerMove();
  EXPECT_EQ(chosenLetter, 3);
  EXPECT_EQ(bestValue, 1000 - 1500 + 1);
  EXPECT_EQ(lead(), -1499);
  EXPECT_EQ(cellsTaken, 1);
}

TEST_F(ComputerPlayer, NoRemovableLetterMeansNoMove) {
  const struct {
    const char* name;
    int col, row;
    CellCode code;
  } cases[] = {
      {"only VOID", 10, 10, VOID},
      {"a letter in the right side wall", 36, 10, 1},
      {"a letter in the channel row", 20, 24, 2},
  };
  for (int16_t iq : {int16_t{1}, int16_t{2}}) {
    for (const auto& c : cases) {
      emptyArena();
      put(10, 5, BALL);
      put(c.col, c.row, c.code);
      gameState.iqLevel = iq;
      gameState.showMoves = 0;
      const BoardCopy before = boardCopy();
      computerMove();
      EXPECT_EQ(chosenLetter, 0) << c.name << " iq " << iq;
      EXPECT_EQ(cellsTaken, 0);
      EXPECT_EQ(boardCopy(), before) << c.name << " iq " << iq;
    }
  }
}

TEST_F(ComputerPlayer, RealMoveRepeatsItsTrialAndEndsWithTheLeadItShowed) {
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    for (uint16_t seed = 100; seed < 104; ++seed) {
      generateMaze(seed);
      gameState.sideToMove = 1;
      // Twelve moves into the game, where balls meet open diagonals and objects.
      for (int move = 0; move < 12 && gameIsOver() == 0; ++move) {
        gameState.iqLevel = 2;
        gameState.showMoves = 0;
        const BoardCopy start = boardCopy();
        const GameState startState = gameState;
        computerMove();
        ASSERT_NE(chosenLetter, 0);
        EXPECT_EQ(lead(), static_cast<int16_t>(bestValue - 1000)) << "seed " << seed << " move " << move;
        const BoardCopy played = boardCopy();
        const GameState playedState = gameState;
        // The same letter from the same position and seed, without drawing.
        for (int i = 0; i < kBoardCells; ++i) board[i] = start[i];
        gameState = startState;
        seedRng(1);
        removeLetter(chosenLetter);
        dropBalls();
        ASSERT_EQ(boardCopy(), played) << "seed " << seed << " move " << move;
        EXPECT_EQ(gameState.scoreLeft, playedState.scoreLeft);
        EXPECT_EQ(gameState.scoreRight, playedState.scoreRight);
        EXPECT_EQ(gameState.negateMode, playedState.negateMode);
        EXPECT_EQ(gameState.doubleMode, playedState.doubleMode);
        gameState.sideToMove = static_cast<int16_t>(3 - gameState.sideToMove);
      }
    }
  }
}

TEST_F(ComputerPlayer, Iq1PlaysTheHeaviestLetter) {
  paint(10, 5, {"o", "o", "A"});
  put(20, 20, 2);
  gameState.iqLevel = 1;
  computerMove();
  EXPECT_EQ(chosenLetter, 1);
  EXPECT_EQ(bestValue, 1 + 2);  // present, and the ball of weight 2 right above it
  EXPECT_EQ(cellsTaken, 1);
  EXPECT_EQ(gameState.scoreLeft, 102);
}

}  // namespace
