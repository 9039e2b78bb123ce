// The rules on the emulated PC with showMoves 1: they draw and wait where they should, nothing
// else, and their draws from the random source are the same as without drawing.
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "rules/ball_list.h"
#include "rules/board_fixture.h"
#include "rules/machine_fixture.h"
#include "rules/maze_generator.h"
#include "rules/moves.h"
#include "rules/rng.h"

namespace {

using namespace fixture;

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRecords();
    startMachine(0);
    emptyArena();
  }
};

TEST_F(Drawing, SetCellDrawsOnlyWhileMovesAreShown) {
  put(10, 10, BALL);
  const std::vector<uint8_t> blank = screenBytes();

  gameState.showMoves = 0;
  setCell(10, 10, -1);
  setCell(11, 10, BALL);
  EXPECT_EQ(at(11, 10), BALL);
  EXPECT_EQ(screenBytes(), blank);

  gameState.showMoves = 1;
  setCell(10, 10, -1);
  EXPECT_EQ(at(10, 10), BALL);
  EXPECT_TRUE(cellShows(10, 10, BALL));
  setCell(12, 10, GELIGNITE);
  EXPECT_EQ(at(12, 10), GELIGNITE);
  EXPECT_TRUE(cellShows(12, 10, GELIGNITE));
  EXPECT_FALSE(cellShows(11, 10, BALL));  // stored while not shown
}

TEST_F(Drawing, SmallLayoutColumn40AndColumn0AreOneElement) {
  gameState.showMoves = 1;
  setCell(40, 3, BONUS);
  EXPECT_EQ(getCell(0, 4), BONUS);
}

TEST_F(Drawing, AbsentLetterStillFlashesTenFramesOfTwoWaits) {
  startMachine(0, VGA, true);
  gameState.showMoves = 1;
  const uint64_t before = pc::framesBegun();
  EXPECT_EQ(removeLetter(7), 0);
  EXPECT_EQ(pc::framesBegun() - before, 20u);
  gameState.showMoves = 0;
  const uint64_t silent = pc::framesBegun();
  removeLetter(7);
  EXPECT_EQ(pc::framesBegun(), silent);
}

TEST_F(Drawing, RemovedLetterEndsEmptyOnTheScreen) {
  paint(10, 10, {"CC"});
  gameState.showMoves = 1;
  for (int col = 10; col <= 11; ++col) setCell(static_cast<int16_t>(col), 10, -1);
  ASSERT_TRUE(cellShows(10, 10, 3));
  EXPECT_EQ(removeLetter(3), 2);
  EXPECT_TRUE(cellShows(10, 10, EMPTY));
  EXPECT_TRUE(cellShows(11, 10, EMPTY));
}

TEST_F(Drawing, FallDrawsTheBallWhereItComesToRest) {
  paint(9, 5, {" o ", "   ", "AAA"});
  gameState.showMoves = 1;
  setCell(10, 5, -1);
  dropBalls();
  EXPECT_EQ(at(10, 6), BALL);
  EXPECT_TRUE(cellShows(10, 6, BALL));
  EXPECT_TRUE(cellShows(10, 5, EMPTY));
}

TEST_F(Drawing, ExplosionsReachingRow0AndBelowTheFloorAreDrawnOnlyOnTheBoard) {
  // A flask in the first row whose chain reaches row 0, and one in the floor row.
  put(10, 1, BALL);
  put(10, 2, GELIGNITE);
  put(11, 1, GELIGNITE);
  put(12, 0, GELIGNITE);
  gameState.showMoves = 1;
  dropBalls();
  EXPECT_EQ(at(12, 0), EMPTY);
  put(20, 25, GELIGNITE);
  put(21, 26, GELIGNITE);
  explode(20, 25);
  EXPECT_EQ(at(21, 26), EMPTY);
  EXPECT_EQ(at(22, 27), EMPTY);
  EXPECT_TRUE(cellShows(19, 25, EMPTY));
}

// The same seed, Board and GameState give the same result drawing or not.
TEST_F(Drawing, ShownAndSilentMovesAreTheSame) {
  for (int big = 0; big <= 1; ++big) {
    for (uint16_t seed : {uint16_t{11}, uint16_t{12}, uint16_t{13}}) {
      resetRecords();
      startMachine(static_cast<int16_t>(big));
      gameState.showMoves = 0;
      generateMaze(seed);
      for (CellCode letter = 1; letter <= 26; ++letter) {
        const BoardCopy start = boardCopy();
        const GameState startState = gameState;
        const uint32_t startSeed = rngState;

        BoardCopy boards[2];
        GameState states[2];
        uint32_t seeds[2];
        for (int shown = 0; shown <= 1; ++shown) {
          for (int i = 0; i < kBoardCells; ++i) board[i] = start[i];
          gameState = startState;
          gameState.showMoves = static_cast<int16_t>(shown);
          seedRng(static_cast<uint16_t>(startSeed));
          if (removeLetter(letter) > 0) dropBalls();
          boards[shown] = boardCopy();
          states[shown] = gameState;
          seeds[shown] = rngState;
        }
        ASSERT_EQ(boards[0], boards[1]) << "seed " << seed << " letter " << letter;
        EXPECT_EQ(states[0].scoreLeft, states[1].scoreLeft);
        EXPECT_EQ(states[0].scoreRight, states[1].scoreRight);
        EXPECT_EQ(states[0].negateMode, states[1].negateMode);
        EXPECT_EQ(states[0].doubleMode, states[1].doubleMode);
        EXPECT_EQ(seeds[0], seeds[1]);
        // Carry on from the shown result, so later letters meet objects that earlier ones freed.
        gameState.showMoves = 0;
      }
    }
  }
}

}  // namespace
