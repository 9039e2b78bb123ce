// The end-of-game screen on the emulated PC: nothing while the game goes on; at its end the
// result banner over the maze in the small layout, and a wait that only SPACE ends; and the
// clock seed of the maze that the play loop starts.
#include "shell/end_of_game_screen.h"

#include <gtest/gtest.h>

#include "pc/bios_clock.h"
#include "pc/keyboard.h"
#include "rules/board_fixture.h"
#include "rules/machine_fixture.h"
#include "shell/play_loop.h"

namespace {

using namespace fixture;

TEST(EndOfGameScreen, ShowsNothingWhileTheGameGoesOn) {
  for (const char* cells : {"oA", "o:"}) {
    resetRecords();
    startMachine(0);
    emptyArena();
    paint(10, 10, {cells});
    const std::vector<uint8_t> before = screenBytes();
    pc::keyboardPushCharacter('x');
    EXPECT_EQ(checkGameOver(), 0) << cells;
    EXPECT_EQ(screenBytes(), before) << cells;
    EXPECT_EQ(pc::dosDirectConsoleInput(), 'x') << cells;  // no key was read
  }
}

TEST(EndOfGameScreen, BannerShowsTheResultAndWaitsForSpaceOnly) {
  const struct {
    int16_t left, right;
    const char* message;
    int col;
  } cases[] = {
      {120, 80, " LEFT PLAYER WINS.", 12},
      {-3, 4, "RIGHT PLAYER WINS.", 12},
      {-7, -7, "ITS A DRAW.", 15},
      {1000, 1000, "ITS A DRAW.", 15},
  };
  for (const auto& c : cases) {
    resetRecords();
    useBigLayout();
    startMachine(1);
    emptyArena();
    put(10, 5, BALL);  // balls but no letters
    gameState.scoreLeft = c.left;
    gameState.scoreRight = c.right;
    pc::keyboardPushCharacter('x');
    pc::keyboardPushCharacter(27);
    pc::keyboardPushCharacter(32);
    pc::keyboardPushCharacter('y');
    EXPECT_EQ(checkGameOver(), 1);
    EXPECT_EQ(pc::dosDirectConsoleInput(), 'y');  // SPACE ended the wait, nothing after it was read
    EXPECT_EQ(geometry.lastRow, 24);              // the small layout
    EXPECT_EQ(geometry.cellHeightPx, 14);
    for (int col = 4; col <= 37; ++col) {
      EXPECT_TRUE(cellShows(col, 1, WALL)) << col;
      EXPECT_TRUE(cellShows(col, 4, WALL)) << col;
    }
    EXPECT_TRUE(cellShows(4, 2, WALL));
    EXPECT_TRUE(cellShows(37, 3, WALL));
    for (int i = 0; c.message[i] != 0; ++i) {
      const int glyph = c.message[i] == ' ' ? EMPTY : (c.message[i] & 63);
      EXPECT_TRUE(cellShows(c.col + i, 2, glyph)) << c.message << " " << i;
    }
    const char* hit = "GAME OVER, HIT SPACE.";
    for (int i = 0; hit[i] != 0; ++i) {
      const int glyph = hit[i] == ' ' ? EMPTY : (hit[i] & 63);
      EXPECT_TRUE(cellShows(11 + i, 3, glyph)) << i;
    }
    EXPECT_TRUE(cellShows(5, 3, EMPTY));
  }
}

TEST(PlayLoop, ANewMazeIsSeededWithTheLowHalfOfTheTickCount) {
  for (uint32_t ticks : {0x12345u, 0xFFFF0007u}) {
    resetRecords();
    startMachine(1);
    pc::setTickCountAtPowerOn(ticks);
    EXPECT_EQ(clockSeed(), static_cast<uint16_t>(ticks & 0xFFFF)) << ticks;
  }
  pc::setTickCountAtPowerOn(0);
}

}  // namespace
