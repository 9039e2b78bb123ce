// Letter removal and the fall of the balls, with drawing off.
#include <gtest/gtest.h>

#include "rules/ball_list.h"
#include "rules/board_fixture.h"
#include "rules/maze_generator.h"
#include "rules/moves.h"
#include "rules/rng.h"

namespace {

using namespace fixture;

class FallEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRecords();
    emptyArena();
  }
  // The first seed from 1 up whose first draw has the given parity.
  static uint16_t seedWithFirstDraw(bool odd) {
    for (uint16_t seed = 1;; ++seed) {
      Lcg lcg{seed};
      if ((lcg.next() & 1) == (odd ? 1 : 0)) return seed;
    }
  }
};

TEST_F(FallEngine, RemoveLetterClearsItsCellsInsideTheScannedArea) {
  paint(6, 3, {"ABA", "BAB"});
  put(36, 10, 1);  // right side wall column
  put(20, 24, 1);  // channel row
  put(5, 10, 1);   // left side wall column: scanned
  EXPECT_EQ(removeLetter(1), 4);
  EXPECT_EQ(at(6, 3), EMPTY);
  EXPECT_EQ(at(7, 3), 2);
  EXPECT_EQ(at(5, 10), EMPTY);
  EXPECT_EQ(at(36, 10), 1);
  EXPECT_EQ(at(20, 24), 1);
  const BoardCopy before = boardCopy();
  EXPECT_EQ(removeLetter(3), 0);
  EXPECT_EQ(boardCopy(), before);
}

// The letters found once are the cells removeLetter finds itself, in the same order, and removing
// from them clears the same cells.
TEST_F(FallEngine, LettersFoundOnceAreRemovedLikeLettersLookedFor) {
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    gameState.bigGlyphs = static_cast<int16_t>(big);
    generateMaze(static_cast<uint16_t>(4321 + big));
    put(geometry.firstCol, 10, 3);            // the left wall column is looked at
    put(geometry.lastCol, 10, 3);             // the right one is not
    put(geometry.firstCol + 2, geometry.lastRow, 3);  // nor the channel row
    const BoardCopy start = boardCopy();
    static LetterCells where;
    findLetterCells(where);
    for (CellCode letter = LETTER_A; letter <= LETTER_Z; ++letter) {
      for (int i = 0; i < kBoardCells; ++i) board[i] = start[static_cast<size_t>(i)];
      const int16_t looked = removeLetter(letter);
      const BoardCopy lookedBoard = boardCopy();
      for (int i = 0; i < kBoardCells; ++i) board[i] = start[static_cast<size_t>(i)];
      EXPECT_EQ(removeLetterAt(letter, where), looked) << letter;
      EXPECT_EQ(boardCopy(), lookedBoard) << letter;
      for (int16_t i = 1; i < where.count[letter]; ++i) {
        EXPECT_LT(where.cells[letter][i - 1], where.cells[letter][i]);
      }
    }
  }
}

TEST_F(FallEngine, BallListIsBottomRowFirstRightToLeft) {
  paint(6, 1, {"o  o", "", " o  o"});
  put(20, 24, BALL);
  buildBallList();
  ASSERT_EQ(ballCount, 5);
  const BallPosition expected[] = {{20, 24}, {10, 3}, {7, 3}, {9, 1}, {6, 1}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ballList.balls[i].col, expected[i].col) << i;
    EXPECT_EQ(ballList.balls[i].row, expected[i].row) << i;
  }
}

TEST_F(FallEngine, StraightDownStillDrawsTheSideEveryStep) {
  put(10, 3, BALL);
  seedRng(321);
  dropBalls();
  // 21 steps down to the channel row, one more that finds it blocked there.
  EXPECT_EQ(rngState, advanced(321, 22));
  EXPECT_EQ(gameState.scoreLeft, 101);
  EXPECT_EQ(countCode(BALL), 0);
}

TEST_F(FallEngine, BlockedBelowTakesThePreferredDiagonal) {
  // The ball sits on a block with both diagonals open, and rests one row lower.
  const struct {
    bool odd;
    int col;
  } cases[] = {{true, 11}, {false, 9}};
  for (const auto& c : cases) {
    emptyArena();
    paint(8, 3, {"  o  ", "  #  ", "AAAAA"});
    const uint16_t seed = seedWithFirstDraw(c.odd);
    seedRng(seed);
    dropBalls();
    EXPECT_EQ(at(c.col, 4), BALL) << (c.odd ? "odd" : "even");
    EXPECT_EQ(at(10, 3), EMPTY);
    EXPECT_EQ(rngState, advanced(seed, 2));
  }
}

TEST_F(FallEngine, OnlyOpenDiagonalIsTakenWhateverTheWallBeside) {
  for (bool odd : {true, false}) {
    emptyArena();
    paint(8, 3, {" =o= ", " A#  ", "AAAAA"});
    seedRng(seedWithFirstDraw(odd));
    dropBalls();
    EXPECT_EQ(at(11, 4), BALL) << (odd ? "odd" : "even");
  }
}

TEST_F(FallEngine, BallsRestWhereTheyAreBlocked) {
  paint(6, 20, {"o", "AA"});
  seedRng(1);
  dropBalls();
  EXPECT_EQ(at(6, 20), BALL);
  EXPECT_EQ(rngState, advanced(1, 1));
}

TEST_F(FallEngine, NegatorTurnsNegateOffForTheNextBall) {
  gameState.negateMode = 1;
  put(20, 22, BALL);  // scores first, negated
  put(10, 20, BALL);
  put(10, 21, NEGATOR);
  dropBalls();
  EXPECT_EQ(gameState.negateMode, 0);
  EXPECT_EQ(gameState.scoreLeft, 100);  // -1, then +1
  EXPECT_EQ(countCode(NEGATOR), 0);
}

TEST_F(FallEngine, DoublerTurnsDoubleModeOn) {
  put(10, 20, BALL);
  put(10, 21, DOUBLER);
  dropBalls();
  EXPECT_EQ(gameState.doubleMode, 1);
  EXPECT_EQ(gameState.scoreLeft, 102);
}

TEST_F(FallEngine, BonusPaysFiveTimesTheBallValueToTheMover) {
  const struct {
    int16_t side, negate, dbl, mover, other;
  } cases[] = {
      {1, 0, 0, 106, 100},  // +5, then the ball scores +1
      {1, 1, 1, 88, 100},   // -10, then -2
      {2, 1, 1, 88, 100},
      {2, 0, 1, 112, 100},
  };
  for (const auto& c : cases) {
    emptyArena();
    gameState.scoreLeft = gameState.scoreRight = 100;
    gameState.sideToMove = c.side;
    gameState.negateMode = c.negate;
    gameState.doubleMode = c.dbl;
    put(10, 21, BALL);
    put(10, 22, BONUS);
    dropBalls();
    const int16_t mover = c.side == 1 ? gameState.scoreLeft : gameState.scoreRight;
    const int16_t other = c.side == 1 ? gameState.scoreRight : gameState.scoreLeft;
    EXPECT_EQ(mover, c.mover) << "side " << c.side << " negate " << c.negate << " double " << c.dbl;
    EXPECT_EQ(other, c.other);
  }
}

TEST_F(FallEngine, ObjectsAreConsumedByADiagonalAttemptToo) {
  // Blocked below; the preferred side is a letter, the other a DOUBLER: the ball takes the
  // DOUBLER's cell and the mode toggles.
  paint(9, 10, {" o ", "A#d", "AAAA"});
  seedRng(seedWithFirstDraw(false));  // prefers the left, the letter
  dropBalls();
  EXPECT_EQ(gameState.doubleMode, 1);
  EXPECT_EQ(at(11, 11), BALL);
}

TEST_F(FallEngine, ScoredBallsRollToTheMoversHopper) {
  for (int16_t side : {int16_t{1}, int16_t{2}}) {
    emptyArena();
    gameState.scoreLeft = gameState.scoreRight = 100;
    gameState.sideToMove = side;
    put(6, 23, BALL);  // lands at the far left
    put(7, 23, EMPTY);
    dropBalls();
    EXPECT_EQ(side == 1 ? gameState.scoreLeft : gameState.scoreRight, 101);
    EXPECT_EQ(side == 1 ? gameState.scoreRight : gameState.scoreLeft, 100);
    for (int col = 1; col <= 40; ++col) EXPECT_EQ(at(col, 24), EMPTY);
  }
}

TEST_F(FallEngine, ShelfExplosionClearsBothFlasksAndTheWallThenDropsEveryBallAgain) {
  paint(12, 8,
        {
            "   o  ",   // row 8: the ball that hits the flask
            "  # A/",   // row 9: a block and a slope survive, the letter goes
            " o~~~~ ",  // row 10: a ball at rest beside the shelf
            "AA~~~~",   // row 11
        });
  stampShelf(15, 10);
  ASSERT_EQ(at(14, 11), WALL);
  seedRng(7);
  dropBalls();
  for (int col = 14; col <= 17; ++col) EXPECT_EQ(at(col, 11), EMPTY) << col;
  EXPECT_EQ(at(15, 10), EMPTY);
  EXPECT_EQ(at(16, 10), EMPTY);
  EXPECT_EQ(at(14, 9), BLOCK);
  EXPECT_EQ(at(17, 9), SLOPE_TL);
  EXPECT_EQ(at(16, 9), EMPTY);
  EXPECT_EQ(at(12, 11), 1);
  EXPECT_EQ(at(13, 11), 1);
  // The ball at rest was dropped again through the gap and scored; the hitting ball is lost.
  EXPECT_EQ(gameState.scoreLeft, 101);
  EXPECT_EQ(countCode(BALL), 0);
  EXPECT_EQ(gameState.boardChanged, 0);
}

TEST_F(FallEngine, FlasksSetEachOtherOffInAChain) {
  paint(10, 8, {"o", "", "g", " g", "  g", "   g", "    AB"});
  put(16, 15, 3);
  dropBalls();
  EXPECT_EQ(countCode(GELIGNITE), 0);
  EXPECT_EQ(at(14, 14), EMPTY);  // only the last flask reaches it
  EXPECT_EQ(at(15, 14), 2);
  EXPECT_EQ(at(16, 15), 3);
  EXPECT_EQ(countCode(BALL), 0);
  EXPECT_EQ(gameState.scoreLeft, 100);
}

TEST_F(FallEngine, ExplosionStopsAtTheSideWalls) {
  paint(5, 8, {"=o  ", "=   ", "=gAA", "= AA"});
  dropBalls();
  for (int row = 9; row <= 11; ++row) EXPECT_EQ(at(5, row), WALL) << row;
  EXPECT_EQ(at(7, 10), EMPTY);
  EXPECT_EQ(at(7, 11), EMPTY);
  EXPECT_EQ(at(8, 10), 1);
  EXPECT_EQ(at(8, 11), 1);
  EXPECT_EQ(countCode(BALL), 0);  // the ball that set it off is lost
  EXPECT_EQ(gameState.scoreLeft, 100);
}

// A flask in the first row sets off one in row 0, whose blast would reach before the Board.
TEST_F(FallEngine, ExplosionAtTheTopStaysInsideTheBoard) {
  put(10, 1, BALL);
  put(10, 2, GELIGNITE);
  put(11, 1, GELIGNITE);
  put(12, 0, GELIGNITE);
  dropBalls();
  for (int col = 9; col <= 13; ++col) EXPECT_EQ(at(col, 0), col == 9 ? VOID : EMPTY) << col;
  EXPECT_EQ(at(14, 0), VOID);
  EXPECT_EQ(at(13, 1), EMPTY);
  EXPECT_EQ(countCode(GELIGNITE), 0);
}

TEST_F(FallEngine, ExplosionAtTheBottomOfTheArrayStaysInsideIt) {
  put(11, 49, GELIGNITE);
  put(10, 48, 5);
  put(12, 49, 6);
  explode(10, 49);
  EXPECT_EQ(at(10, 48), EMPTY);
  EXPECT_EQ(at(12, 49), EMPTY);
  EXPECT_EQ(countCode(GELIGNITE), 0);
  EXPECT_EQ(at(13, 49), VOID);
}

TEST_F(FallEngine, RegeneratorSprinklesLettersAndAddsBallsOnlyUnderAHundred) {
  // 98 or 99 balls at rest on a floor of letters, one more that hits the regenerator.
  for (int resting : {98, 99}) {
    emptyArena();
    for (int col = 6; col <= 35; ++col) put(col, 23, 26);
    int placed = 0;
    for (int row = 22; row >= 3 && placed < resting; --row) {
      for (int col = 6; col <= 35 && placed < resting; ++col, ++placed) put(col, row, BALL);
    }
    put(25, 8, BALL);
    put(25, 10, REGENERATOR);
    gameState.alphabetSize = 5;
    seedRng(11);
    dropBalls();
    EXPECT_EQ(countCode(REGENERATOR), 0);
    int letters = 0;
    for (int row = 0; row < 50; ++row) {
      for (int col = 1; col <= 40 && row * kRowStride + col < kBoardCells; ++col) {
        const CellCode code = at(col, row);
        if (!isLetter(code) || row == 23) continue;
        ++letters;
        EXPECT_GE(row, 3);
        EXPECT_LE(row, 22);
        EXPECT_LE(code, 5);
      }
    }
    EXPECT_EQ(letters, 150);
    // The pass began with resting + 1 balls; under 100 a row of 15 balls came in at the top and
    // fell onto the others (no way down to the channel).
    const int expectedBalls = resting + (resting + 1 < 100 ? 15 : 0);
    EXPECT_EQ(countCode(BALL), expectedBalls) << "resting " << resting;
    EXPECT_EQ(gameState.scoreLeft, 100);
  }
}

TEST_F(FallEngine, RegeneratorStopsAtTheFirstLetterWithoutRoom) {
  for (int row = 3; row <= 22; ++row) {
    for (int col = 5; col <= 35; ++col) put(col, row, 1);
  }
  put(10, 23, REGENERATOR);
  ballCount = 100;
  seedRng(3);
  regenerate(10, 23);
  EXPECT_EQ(rngState, advanced(3, 1 + 2 * 102));
  EXPECT_EQ(at(10, 23), EMPTY);
  EXPECT_EQ(countCode(BALL), 0);
}

TEST_F(FallEngine, RegeneratorRowOfBallsInTheBigLayout) {
  useBigLayout();
  emptyArena();
  ballCount = 0;
  seedRng(3);
  regenerate(10, 12);
  for (int col = 4; col <= 23; ++col) EXPECT_EQ(at(col, 1), col % 2 == 0 ? BALL : EMPTY) << col;
  EXPECT_EQ(countCode(BALL), 10);
}

TEST_F(FallEngine, With301BallsTheHighestWaitsForTheNextPass) {
  for (int col = 6; col <= 35; ++col) put(col, 23, 1);
  for (int row = 13; row <= 22; ++row) {
    for (int col = 6; col <= 35; ++col) put(col, row, BALL);
  }
  put(20, 1, BALL);
  seedRng(2);
  dropBalls();
  EXPECT_EQ(at(20, 1), BALL);
  EXPECT_EQ(at(20, 2), EMPTY);
  EXPECT_EQ(rngState, advanced(2, 300));
  buildBallList();
  EXPECT_EQ(ballCount, 300);
}

TEST_F(FallEngine, BallLeavingThroughAGapCannotRunOffTheBoard) {
  // A gap in the right side wall and nothing under it down to the end of the Board: the ball
  // falls out of the play area, stops at the last row of the array and scores from there.
  put(36, 10, EMPTY);
  put(35, 9, BALL);
  put(35, 10, 1);
  put(34, 10, 1);
  put(35, 11, 1);
  for (int row = 11; row < 50; ++row) put(37, row, EMPTY);
  dropBalls();
  EXPECT_EQ(countCode(BALL), 0);
  EXPECT_EQ(gameState.scoreLeft, 101);
}

}  // namespace
