#include "rules/end_of_game.h"

#include <gtest/gtest.h>

#include "rules/ball_list.h"
#include "rules/board_fixture.h"

namespace {

using namespace fixture;

class EndOfGame : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRecords();
    emptyArena();
  }
};

TEST_F(EndOfGame, CountCellsCountsLettersAndVoidOfThePlayArea) {
  paint(6, 3, {"AB:o", "Zg"});
  put(36, 5, 3);   // right side wall column: in the play area
  put(37, 5, 4);   // outside it
  put(20, 24, 7);  // channel row: in the play area
  EXPECT_EQ(countCells(), 6);  // A, B, VOID, Z and the two letters in the wall and channel
  EXPECT_EQ(codeCounts[1], 1);
  EXPECT_EQ(codeCounts[26], 1);
  EXPECT_EQ(codeCounts[VOID], 1);
  EXPECT_EQ(codeCounts[BALL], 1);
  EXPECT_EQ(codeCounts[GELIGNITE], 1);
  EXPECT_EQ(codeCounts[4], 0);
  EXPECT_EQ(codeCounts[WALL], 2 * 23 - 1);  // the two side walls, less the letter
}

TEST_F(EndOfGame, GameEndsWithNoBallOrNoLetter) {
  const struct {
    const char* name;
    const char* cells;
    int16_t over;
  } cases[] = {
      {"balls and letters", "oA", 0}, {"balls, no letters", "ob", 1},
      {"letters, no balls", "Ag", 1}, {"balls and VOID only", "o:", 0},
      {"nothing", "  ", 1},
  };
  for (const auto& c : cases) {
    emptyArena();
    paint(10, 10, {c.cells});
    EXPECT_EQ(gameIsOver(), c.over) << c.name;
  }
}

TEST_F(EndOfGame, CountCellsIsLeftAloneWhenThereAreNoBalls) {
  paint(10, 10, {"AAA"});
  countCells();
  put(10, 10, EMPTY);
  codeCounts[1] = 77;
  EXPECT_EQ(gameIsOver(), 1);
  EXPECT_EQ(codeCounts[1], 77);
  EXPECT_EQ(ballCount, 0);
}

}  // namespace
