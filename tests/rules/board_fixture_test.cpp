// The board pictures of the rules and computer-player suites are in the maze tool's legend.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using namespace fixture;

TEST(BoardFixture, PaintsInTheMazeToolsLegend) {
  resetRecords();
  emptyArena();
  put(9, 4, BLOCK);
  paint(6, 3, {"Ao=:g*", "nbd~r+", "/\\'`#c"});
  const CellCode expected[3][6] = {{LETTER_A, BALL, WALL, VOID, GELIGNITE, STAR},
                                   {NEGATOR, BONUS, DOUBLER, BLOCK, REGENERATOR, CROSS},
                                   {SLOPE_TL, SLOPE_TR, SLOPE_BL, SLOPE_BR, BLOCK, CURSOR}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 6; ++col)
      EXPECT_EQ(at(6 + col, 3 + row), expected[row][col]) << col << ", " << row;
  // The cell the picture keeps is no character of the legend.
  EXPECT_EQ(mazetool::legendCode(kKeepCell), -1);
}

}  // namespace
