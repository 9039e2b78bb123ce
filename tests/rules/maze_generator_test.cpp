/*
 * Checks generateMaze, the stamp helpers and placeAtRandom by running them on the shared global
 * board and reading the cells back. Fixed shapes are compared with pictures or coordinate tables.
 * Random contents are checked by replaying the same seed through a separate Lcg and comparing both
 * the cells and the final rngState, so the number and order of draws is part of what is tested. A
 * layout has to be selected before the board is filled, because the helpers take their bounds from
 * the current geometry. Each test starts from resetRecords and then changes the gameState fields
 * it needs.
 */
#include "rules/maze_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/board_fixture.h"
#include "rules/machine_fixture.h"
#include "rules/rng.h"

namespace {

using namespace fixture;

// The generated mazes of layout 15, one character per cell from column 1, in the maze tool's
// picture legend (tools/dodevoz-maze/maze_legend.cpp), with kLetterOrExtra where the generator
// draws a letter or an extra at random.
constexpr char kLetterOrExtra = '_';  // outside the legend

// The index in the list is the board row and character 0 is column 1. The side walls stand in
// columns 5 and 36, so the cells between them are columns 6 to 35. Row 24 is the empty channel
// row.
const std::vector<std::string> kSmallLayout15 = {
    "::::::::::::::::::::::::::::::::::::::::",  // 0
    "::::=oooooooooooooooooooooooooooooo=::::",
    "::::=oooooooooooooooooooooooooooooo=::::",
    "::::=______________________________=::::",
    "::::=______________________________=::::",
    "::::=______________________________=::::",  // 5
    "::::=______________________________=::::",
    "::::=____/\\________/\\________/\\____=::::",
    "::::=___/##\\______/##\\______/##\\___=::::",
    "::::=___'##`______'##`______'##`___=::::",
    "::::=____'`___gg___'`___gg___'`____=::::",  // 10
    "::::=________====______====________=::::",
    "::::=______________________________=::::",
    "::::=______________________________=::::",
    "::::=__/\\____/\\____/\\____/\\____/\\__=::::",
    "::::=__'`____'`____'`____'`____'`__=::::",  // 15
    "::::=______________________________=::::",
    "::::=\\____/\\____/\\____/\\____/\\____/=::::",
    "::::=`____'`____'`____'`____'`____'=::::",
    "::::=______________________________=::::",
    "::::=______________________________=::::",  // 20
    "::::=__gg__________gg__________gg__=::::",
    "::::=_====________====________====_=::::",
    "=====______________________________=====",
    "                                        ",
    "========================================",  // 25
};

// Same indexing, but a row is 26 characters wide, with side walls in columns 3 and 24 and the
// channel in row 15. Columns 27 to 40 and the rows after 16 are left out, and expectPicture
// expects VOID there.
const std::vector<std::string> kBigLayout15 = {
    "::::::::::::::::::::::::::",  // 0
    "::=oooooooooooooooooooo=::",
    "::=oooooooooooooooooooo=::",
    "::=____/\\________/\\____=::",
    "::=___/##\\______/##\\___=::",
    "::=___'##`______'##`___=::",  // 5
    "::=____'`________'`____=::",
    "::=____________________=::",
    "::=__/\\____________/\\__=::",
    "::=__'`____________'`__=::",
    "::=____________________=::",  // 10
    "::=\\_____/\\____/\\_____/=::",
    "::=`_____'`____'`_____'=::",
    "::=_________gg_________=::",
    "===_____r__====___r____===",
    "                          ",  // 15
    "==========================",
};

// The wildcard is tested before the legend is asked, so it accepts a letter or an extra in that
// cell; any other character stands for exactly one code.
bool matches(char picture, CellCode code) {
  if (picture == kLetterOrExtra) return isLetter(code) || isExtra(code);
  return code == mazetool::legendCode(picture);
}

// Compares the whole board, including what lies outside the picture. A failed ASSERT leaves this
// helper but not its caller, so the remaining seeds and layouts are still compared.
void expectPicture(const std::vector<std::string>& picture, uint16_t seed) {
  // If the legend ever gave this character a meaning, matches would still treat it as the wildcard
  // and wrongly accept letters where that piece belongs.
  ASSERT_EQ(mazetool::legendCode(kLetterOrExtra), -1) << "the legend has taken the wildcard";
  for (int row = 0; row < 50; ++row) {
    // The second condition stops at the end of the board array, which can fall within the 50 rows
    // and 40 columns being walked.
    for (int col = 1; col <= 40 && row * kRowStride + col < kBoardCells; ++col) {
      // Cells beyond the picture are expected to be ':', so leftovers outside the drawn part fail
      // too. Columns count from 1 and characters from 0, hence col - 1 in the lookup.
      const bool drawn = row < static_cast<int>(picture.size()) &&
                         col <= static_cast<int>(picture[row].size());
      const char expected = drawn ? picture[row][col - 1] : ':';
      ASSERT_TRUE(matches(expected, at(col, row)))
          << "seed " << seed << " cell (" << col << ", " << row << ") holds " << at(col, row)
          << ", picture shows '" << expected << "'";
    }
  }
}

class MazeGenerator : public ::testing::Test {
 protected:
  // The arena is not emptied here because generateMaze has to produce a complete board whatever
  // was there before.
  void SetUp() override { resetRecords(); }
};

TEST_F(MazeGenerator, Layout15MatchesThePicturesCellForCell) {
  // 0 and 65535 are the ends of the seed's 16-bit range. The shapes must be the same for each
  // seed; just the wildcard cells may differ.
  for (int s : {0, 1, 4711, 65535}) {
    const auto seed = static_cast<uint16_t>(s);
    useSmallLayout();
    generateMaze(seed);
    expectPicture(kSmallLayout15, seed);
    // The big maze is generated over the small one, so anything of the wider small maze that is
    // not cleared shows up as a mismatch.
    useBigLayout();
    generateMaze(seed);
    expectPicture(kBigLayout15, seed);
  }
}

// The coordinates given to a stamp are its top left corner for the 2 by 2 diamond and the 4 by 4
// octagon, whose corners stay EMPTY. For the shelf they are the left flask: stampShelf(15, 10)
// puts flasks in columns 15 and 16 and a wall in columns 14 to 17 one row below. The painted
// letters at 14 and 17 show that the cells beside the flasks are kept.
TEST_F(MazeGenerator, StampsPutTheRightPieceInEveryCell) {
  emptyArena();
  stampDiamond(10, 5);
  stampOctagon(20, 5);
  paint(14, 10, {"AAAA"});
  stampShelf(15, 10);
  const struct {
    int col, row;
    CellCode code;
  } cells[] = {
      {10, 5, SLOPE_TL}, {11, 5, SLOPE_TR}, {10, 6, SLOPE_BL}, {11, 6, SLOPE_BR},
      {20, 5, EMPTY},    {21, 5, SLOPE_TL}, {22, 5, SLOPE_TR}, {23, 5, EMPTY},
      {20, 6, SLOPE_TL}, {21, 6, BLOCK},    {22, 6, BLOCK},    {23, 6, SLOPE_TR},
      {20, 7, SLOPE_BL}, {21, 7, BLOCK},    {22, 7, BLOCK},    {23, 7, SLOPE_BR},
      {20, 8, EMPTY},    {21, 8, SLOPE_BL}, {22, 8, SLOPE_BR}, {23, 8, EMPTY},
      {14, 10, 1},       {15, 10, GELIGNITE}, {16, 10, GELIGNITE}, {17, 10, 1},
      {14, 11, WALL},    {15, 11, WALL},    {16, 11, WALL},    {17, 11, WALL},
  };
  for (const auto& c : cells) EXPECT_EQ(at(c.col, c.row), c.code) << c.col << ", " << c.row;
}

// The fields are first set to values that a reset would change. Scores return to 100 and the modes
// and autoPlay to 0, while the side to move, the number of players and the IQ level must survive a
// new maze.
TEST_F(MazeGenerator, ResetsTheGameAndNothingElse) {
  gameState.scoreLeft = -5;
  gameState.scoreRight = 1234;
  gameState.negateMode = 1;
  gameState.doubleMode = 1;
  gameState.autoPlay = 1;
  gameState.sideToMove = 2;
  gameState.twoPlayer = 1;
  gameState.iqLevel = 1;
  generateMaze(3);
  EXPECT_EQ(gameState.scoreLeft, 100);
  EXPECT_EQ(gameState.scoreRight, 100);
  EXPECT_EQ(gameState.negateMode, 0);
  EXPECT_EQ(gameState.doubleMode, 0);
  EXPECT_EQ(gameState.autoPlay, 0);
  EXPECT_EQ(gameState.sideToMove, 2);
  EXPECT_EQ(gameState.twoPlayer, 1);
  EXPECT_EQ(gameState.iqLevel, 1);
}

// With extras off and no shapes, the 30 by 21 cells scanned all hold letters, 630 per maze and
// 12600 over 20 seeds, enough for each letter of the alphabet to turn up.
TEST_F(MazeGenerator, AlphabetSizeLimitsTheLetters) {
  gameState.extrasOn = 0;
  gameState.layout = 0;
  for (int16_t size : {int16_t{5}, int16_t{26}}) {
    gameState.alphabetSize = size;
    bool seen[27] = {};
    for (uint16_t seed = 0; seed < 20; ++seed) {
      generateMaze(seed);
      for (int row = 3; row <= 23; ++row) {
        for (int col = 6; col <= 35; ++col) {
          const CellCode code = at(col, row);
          // This also guards the next line: a code outside 1 to 26 would index past the letters in
          // seen.
          ASSERT_TRUE(code >= 1 && code <= size) << "size " << size << " code " << code;
          seen[code] = true;
        }
      }
    }
    for (int code = 1; code <= size; ++code) EXPECT_TRUE(seen[code]) << "letter " << code;
  }
}

TEST_F(MazeGenerator, ExtrasComeOnlyFromRowEightDown) {
  gameState.layout = 0;  // no stamped objects
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    int extras = 0;
    for (uint16_t seed = 0; seed < 200; ++seed) {
      generateMaze(seed);
      for (int row = 1; row <= geometry.lastRow; ++row) {
        for (int col = geometry.firstCol; col <= geometry.lastCol; ++col) {
          if (!isExtra(at(col, row))) continue;
          ASSERT_GE(row, 8) << "seed " << seed << " col " << col;
          // The lowest row for an extra is the one above the channel: 23 in the small layout, 14
          // in the big one.
          ASSERT_LE(row, geometry.lastRow - 1);
          ++extras;
        }
      }
    }
    // Without this the test would pass even if no extras were generated at all.
    EXPECT_GT(extras, 0);
  }
}

TEST_F(MazeGenerator, Layout0HasNoShapes) {
  gameState.layout = 0;
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    for (uint16_t seed = 0; seed < 50; ++seed) {
      generateMaze(seed);
      for (int row = geometry.firstRow; row <= geometry.lastRow; ++row) {
        for (int col = geometry.firstCol; col <= geometry.lastCol; ++col) {
          const CellCode code = at(col, row);
          // The side columns are tested first because they hold walls in rows 1 and 2 as well,
          // where the cells between them hold balls. In the channel row even the side columns are
          // EMPTY, which leaves the way to the hoppers open.
          if (col == geometry.firstCol || col == geometry.lastCol) {
            ASSERT_EQ(code, row == geometry.lastRow ? EMPTY : WALL);
          } else if (row <= 2) {
            ASSERT_EQ(code, BALL);
          } else if (row == geometry.lastRow) {
            ASSERT_EQ(code, EMPTY);
          } else {
            ASSERT_TRUE(isLetter(code) || (row >= 8 && isExtra(code))) << col << ", " << row;
          }
        }
      }
    }
  }
}

TEST_F(MazeGenerator, EachLayoutBitAddsItsOwnShapes) {
  // bit, layout, cells that the bit stamps (col, row, code)
  struct Stamped {
    int col, row;
    CellCode code;
  };
  const struct {
    int bit;
    bool big;
    std::vector<Stamped> cells;
  } cases[] = {
      {1, false, {{6, 17, SLOPE_TR}, {6, 18, SLOPE_BR}, {11, 17, SLOPE_TL}, {12, 18, SLOPE_BR},
                  {35, 17, SLOPE_TL}, {35, 18, SLOPE_BL}}},
      {2, false, {{8, 14, SLOPE_TL}, {9, 14, SLOPE_TR}, {32, 15, SLOPE_BL}, {33, 15, SLOPE_BR}}},
      {4, false, {{10, 7, SLOPE_TL}, {10, 8, BLOCK}, {31, 9, BLOCK}, {31, 10, SLOPE_BR}}},
      {8, false, {{8, 21, GELIGNITE}, {9, 21, GELIGNITE}, {7, 22, WALL}, {10, 22, WALL},
                  {25, 10, GELIGNITE}, {24, 11, WALL}, {27, 11, WALL}}},
      {1, true, {{4, 11, SLOPE_TR}, {4, 12, SLOPE_BR}, {10, 11, SLOPE_TL}, {16, 12, SLOPE_BL},
                 {23, 11, SLOPE_TL}, {23, 12, SLOPE_BL}}},
      {2, true, {{6, 8, SLOPE_TL}, {21, 9, SLOPE_BR}}},
      {4, true, {{8, 3, SLOPE_TL}, {8, 4, BLOCK}, {20, 5, SLOPE_BR}}},
      {8, true, {{13, 13, GELIGNITE}, {14, 13, GELIGNITE}, {12, 14, WALL}, {15, 14, WALL},
                 {9, 14, REGENERATOR}, {19, 14, REGENERATOR}}},
  };
  for (const auto& c : cases) {
    if (c.big) useBigLayout(); else useSmallLayout();
    gameState.layout = static_cast<int16_t>(c.bit);
    generateMaze(99);
    for (const Stamped& s : c.cells) {
      EXPECT_EQ(at(s.col, s.row), s.code) << "bit " << c.bit << (c.big ? " big" : " small")
                                          << " (" << s.col << ", " << s.row << ")";
    }
    // No other bit's shapes: count every slope and block.
    int shapes = 0;
    // Relies on the codes from SLOPE_TL to BLOCK being consecutive and holding just the slopes and
    // the block. Each comparison adds 0 or 1.
    for (CellCode cell : board) shapes += cell >= SLOPE_TL && cell <= BLOCK;
    int expected = 0;
    // A diamond has 4 cells, and the outermost two lose the half that falls in a side wall: 6 * 4
    // - 2 * 2 = 20 small, 4 * 4 - 2 * 2 = 12 big. An octagon has 12 cells, its 16 less the empty
    // corners. Bit 8 stamps no slopes or blocks, so 0 stands.
    if (c.bit == 1) expected = c.big ? 4 * 4 - 2 * 2 : 6 * 4 - 2 * 2;
    if (c.bit == 2) expected = c.big ? 2 * 4 : 5 * 4;
    if (c.bit == 4) expected = c.big ? 2 * 12 : 3 * 12;
    EXPECT_EQ(shapes, expected) << "bit " << c.bit << (c.big ? " big" : " small");
  }
}

// With extras off each letter cell costs one draw; with extras on the rows from 8 down cost two,
// and three where an extra is made.
TEST_F(MazeGenerator, DrawOrderIsColumnByColumnTopToBottom) {
  gameState.layout = 0;
  for (int extras = 0; extras <= 1; ++extras) {
    gameState.extrasOn = static_cast<int16_t>(extras);
    const uint16_t seed = 1234;
    generateMaze(seed);
    Lcg lcg{seed};
    for (int col = 6; col <= 35; ++col) {
      for (int row = 3; row <= 23; ++row) {
        CellCode expected = static_cast<CellCode>(lcg.next() % 26 + 1);
        // The order of the conditions matters: the second draw is made only when extras are on and
        // the row is 8 or lower on the board, and the third only when the second passes the
        // threshold. The letter has already been drawn by then and is discarded.
        if (extras && row >= 8 && lcg.next() > 31500) expected = extraObjects[lcg.next() % 8];
        ASSERT_EQ(at(col, row), expected) << "extras " << extras << " (" << col << ", " << row << ")";
      }
    }
    // Equal states show that nothing further is drawn once the last cell is filled.
    EXPECT_EQ(rngState, lcg.seed);
  }
  // Big layout: the threshold is 30500, so more extras.
  useBigLayout();
  gameState.extrasOn = 1;
  generateMaze(77);
  Lcg lcg{77};
  for (int col = 4; col <= 23; ++col) {
    for (int row = 3; row <= 14; ++row) {
      CellCode expected = static_cast<CellCode>(lcg.next() % 26 + 1);
      if (row >= 8 && lcg.next() > 30500) expected = extraObjects[lcg.next() % 8];
      ASSERT_EQ(at(col, row), expected) << "(" << col << ", " << row << ")";
    }
  }
}

TEST_F(MazeGenerator, ExtrasOffGivesADifferentMazeFromTheSameSeed) {
  gameState.layout = 0;
  generateMaze(500);
  const BoardCopy withExtras = boardCopy();
  gameState.extrasOn = 0;
  generateMaze(500);
  // The streams part in the first column. Rows 3 to 8 take draws 1 to 6 in both mazes, but with
  // extras on draw 7 is the extra test of row 8, while with extras off it is the letter of row 9.
  EXPECT_NE(boardCopy(), withExtras);
  for (CellCode cell : board) EXPECT_FALSE(isExtra(cell));
  // Layout 15 with extras off: only the stamped flasks and, in the big layout, the regenerators.
  gameState.layout = 15;
  generateMaze(500);
  // Five shelves of two flasks each in the small layout, against a single shelf in the big one.
  EXPECT_EQ(countCode(GELIGNITE), 10);
  EXPECT_EQ(countCode(NEGATOR) + countCode(BONUS) + countCode(DOUBLER) + countCode(REGENERATOR), 0);
  useBigLayout();
  generateMaze(500);
  EXPECT_EQ(countCode(GELIGNITE), 2);
  EXPECT_EQ(countCode(REGENERATOR), 2);
}

TEST_F(MazeGenerator, NoVoidInThePlayAreaAndBigLayoutFrame) {
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    for (int16_t layout = 0; layout < 16; ++layout) {
      gameState.layout = layout;
      generateMaze(static_cast<uint16_t>(layout * 17));
      for (int row = geometry.firstRow; row <= geometry.lastRow; ++row) {
        for (int col = geometry.firstCol; col <= geometry.lastCol; ++col) {
          // gameIsOver treats VOID in the play area like a remaining letter, so a stray one would
          // keep a game going after the last real letter was gone.
          ASSERT_NE(at(col, row), VOID) << layout << ": " << col << ", " << row;
        }
      }
      if (big) {
        for (int row = 0; row <= 16; ++row) {
          for (int col = 27; col <= 40; ++col) ASSERT_EQ(at(col, row), VOID);
        }
        for (int col = 1; col <= 3; ++col) ASSERT_EQ(at(col, 15), EMPTY);  // under the score
      }
    }
  }
}

// placeAtRandom: column firstCol .. lastCol-1 from the first draw, row firstRow+2 .. lastRow-2
// from the second; at most 101 cells examined.
class PlaceAtRandom : public ::testing::Test {
 protected:
  void SetUp() override { resetRecords(); }
  // Every cell that placeAtRandom could pick holds a letter.
  void fillCandidates() {
    for (int row = geometry.firstRow + 2; row <= geometry.lastRow - 2; ++row) {
      for (int col = geometry.firstCol; col < geometry.lastCol; ++col) put(col, row, 1);
    }
  }
};

// The 102nd pair is drawn but its cell is not examined, so a failed placement costs 204 draws.
// Callers that share the random stream, such as regenerate, depend on that count.
TEST_F(PlaceAtRandom, GivesUpAfter101CellsAnd102PairsOfDraws) {
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    emptyArena();
    fillCandidates();
    const BoardCopy before = boardCopy();
    seedRng(42);
    EXPECT_EQ(placeAtRandom(BALL), 0);
    EXPECT_EQ(rngState, advanced(42, 2 * 102));
    EXPECT_EQ(boardCopy(), before);
  }
}

TEST_F(PlaceAtRandom, TakesTheFirstEmptyCandidate) {
  emptyArena();
  fillCandidates();
  // Open the cell of the 101st pair: the last one examined before giving up.
  Lcg lcg{9};
  int col = 0, row = 0;
  for (int k = 1; k <= 101; ++k) {
    // In the small layout this gives columns 5 to 35 and rows 3 to 22. The column has to be drawn
    // before the row, and separate statements fix that order.
    col = lcg.next() % 31 + 5;
    row = lcg.next() % 20 + 3;
  }
  // It must not have come up earlier (it would have been found then).
  put(col, row, EMPTY);
  Lcg check{9};
  // Replays the draws to find the first pair that names the opened cell. Were it pair 60,
  // placement would have to stop after 120 draws, not 202. The search cannot fail, as pair 101
  // matches by construction.
  int firstHit = 0;
  for (int k = 1; k <= 101 && firstHit == 0; ++k) {
    const int c = check.next() % 31 + 5;
    const int r = check.next() % 20 + 3;
    if (c == col && r == row) firstHit = k;
  }
  seedRng(9);
  EXPECT_EQ(placeAtRandom(DOUBLER), 1);
  EXPECT_EQ(at(col, row), DOUBLER);
  EXPECT_EQ(rngState, advanced(9, 2 * firstHit));
}

// Told how many cells are empty, it places exactly as it does without being told; with none it
// makes the same draws without looking.
TEST_F(PlaceAtRandom, KnowingTheEmptyCellsChangesNothing) {
  struct Case {
    int big;
    int openCells;  // candidates left EMPTY, spread over the area
  };
  // With 0, 1, 3 or 40 open cells, 150 placements can use up the room and reach the case of no
  // empty cell; with 400 or 200 some cells stay open to the end.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 3}, Case{0, 40}, Case{0, 400}, Case{1, 200}}) {
    if (c.big) useBigLayout(); else useSmallLayout();
    emptyArena();
    fillCandidates();
    // Candidate i (of those inside the side walls) is opened when 37 i mod their number falls
    // below openCells: a spread that opens exactly openCells of them.
    const int cols = geometry.lastCol - geometry.firstCol - 1;
    const int rows = geometry.lastRow - geometry.firstRow - 3;
    for (int i = 0; i < cols * rows; ++i) {
      // There are 600 candidates in the small layout and 220 in the big one, and 37 shares no
      // factor with either, so the products give each remainder once. For 3 open cells of 220, i =
      // 0, 113 and 6 give 0, 1 and 2.
      if ((i * 37) % (cols * rows) < c.openCells) {
        put(geometry.firstCol + 1 + i % cols, geometry.firstRow + 2 + i / cols, EMPTY);
      }
    }
    SCOPED_TRACE(testing::Message() << "big " << c.big << " open " << c.openCells);
    const BoardCopy start = boardCopy();
    ASSERT_EQ(countPlaceableCells(), c.openCells);

    seedRng(77);
    std::vector<int16_t> blind;
    for (int i = 0; i < 150; ++i) blind.push_back(placeAtRandom(static_cast<CellCode>(i % 26 + 1)));
    const BoardCopy blindBoard = boardCopy();
    const uint32_t blindSeed = rngState;

    // Both the board and the seed go back to the start, so the two runs differ only in whether the
    // count is passed.
    for (int i = 0; i < kBoardCells; ++i) board[i] = start[static_cast<size_t>(i)];
    seedRng(77);
    int16_t empty = countPlaceableCells();
    std::vector<int16_t> told;
    for (int i = 0; i < 150; ++i) told.push_back(placeAtRandom(static_cast<CellCode>(i % 26 + 1), empty));
    EXPECT_EQ(told, blind);
    EXPECT_EQ(boardCopy(), blindBoard);
    EXPECT_EQ(rngState, blindSeed);
    // placeAtRandom lowers the caller's count as it fills cells, so after the run it must still
    // agree with a fresh count of the board.
    EXPECT_EQ(empty, countPlaceableCells());
  }
}

TEST_F(PlaceAtRandom, CandidatesStayInTheirRows) {
  for (int big = 0; big <= 1; ++big) {
    if (big) useBigLayout(); else useSmallLayout();
    emptyArena();
    seedRng(5);
    int minRow = 99, maxRow = 0, minCol = 99, maxCol = 0;
    // Many trials are needed for the random picks to reach the outermost rows and columns. The
    // scan covers the whole board, so a ball placed outside the expected area would shift a
    // minimum or maximum.
    for (int i = 0; i < 3000; ++i) {
      ASSERT_EQ(placeAtRandom(BALL), 1);
      for (int row = 0; row < 50; ++row) {
        for (int col = 1; col <= 40 && row * kRowStride + col < kBoardCells; ++col) {
          if (at(col, row) != BALL) continue;
          minRow = std::min(minRow, row);
          maxRow = std::max(maxRow, row);
          minCol = std::min(minCol, col);
          maxCol = std::max(maxCol, col);
          // Taking the ball away again keeps the trials independent; otherwise 3000 balls would
          // soon fill the candidates and placement would fail.
          put(col, row, EMPTY);
        }
      }
    }
    EXPECT_EQ(minRow, 3);
    EXPECT_EQ(maxRow, geometry.lastRow - 2);
    EXPECT_EQ(minCol, geometry.firstCol + 1);  // the left side wall is a candidate, never empty
    EXPECT_EQ(maxCol, geometry.lastCol - 1);
  }
}

}  // namespace
