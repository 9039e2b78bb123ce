// The mouse in play: a left click on a letter plays it, elsewhere it only moves the edit
// cursor; the right button's menu and each of its items.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

using e2e::runScript;

// Start a VGA game and load the small maze sml1, whose cells are known.
const char kStartOnSml1[] =
    "key e\nkey SPACE\nwait 30\nkey F7\nkeys sml1\nkey ENTER\nwait 20\n";

std::vector<std::string> mazeArgs() {
  return {"--maze-dir", e2e::sourceMazes(), "--start-ticks", "4660"};
}

// Pixel of the middle of a small-layout cell on VGA (16 x 14 cells).
std::string mouseAt(int col, int row, const char* buttons) {
  return "mouse " + std::to_string((col - 1) * 16 + 8) + " " + std::to_string((row - 1) * 14 + 7) +
         " " + buttons + "\n";
}

int countCode(const e2e::Run& run, int code) {
  int n = 0;
  for (int row = 1; row <= 24; ++row)
    for (int col = 5; col <= 36; ++col) n += run.cell(col, row) == code ? 1 : 0;
  return n;
}

TEST(MouseClick, OnALetterPlaysItAndElsewhereMovesOnlyTheCursor) {
  // sml1 holds a J at (6, 3); the wall at (5, 10) is no letter; x 620 lies right of the board.
  const std::string script = std::string(kStartOnSml1) + "state loaded.json\n" +
                             mouseAt(6, 3, "left") + "wait 1\nmouse 600 300 none\nwait 600\n" +
                             "state played.json\n" + mouseAt(5, 10, "left") +
                             "wait 1\nmouse 620 30 none\nwait 20\nstate wall.json\n" +
                             "mouse 620 30 left\nwait 1\nmouse 620 30 none\nwait 20\n";
  const e2e::Run run = runScript("mouse-click", script, mazeArgs());
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json loaded = run.savedState("loaded.json");
  ASSERT_EQ(loaded["board"][3 * 40 + 6].asInt(), 10) << "sml1 has changed";
  const e2e::Json played = run.savedState("played.json");
  EXPECT_EQ(played["editCol"].asInt(), 6);
  EXPECT_EQ(played["editRow"].asInt(), 3);
  EXPECT_EQ(played["sideToMove"].asInt(), 1);  // the move and the computer's answer
  int js = 0;
  for (int row = 1; row <= 24; ++row)
    for (int col = 5; col <= 36; ++col) js += played["board"][static_cast<size_t>(row * 40 + col)].asInt() == 10;
  EXPECT_EQ(js, 0);
  const e2e::Json wall = run.savedState("wall.json");
  EXPECT_EQ(wall["editCol"].asInt(), 5);
  EXPECT_EQ(wall["editRow"].asInt(), 10);
  EXPECT_EQ(wall["sideToMove"].asInt(), 1);
  EXPECT_EQ(wall["board"].items.size(), played["board"].items.size());
  for (size_t e = 0; e < 2000; ++e) ASSERT_EQ(wall["board"][e].asInt(), played["board"][e].asInt());
  // Outside the board nothing moves.
  EXPECT_EQ(run.intField("editCol"), 5);
  EXPECT_EQ(run.intField("editRow"), 10);
  EXPECT_EQ(countCode(run, 10), 0);
}

TEST(PopUpMenu, IsDrawnWhileTheRightButtonIsHeld) {
  const std::string script = std::string(kStartOnSml1) +
                             "mouse 100 5 right\nwait 2\nmouse 100 35 right\nwait 2\n"
                             "state held.json\nshot held.png\nmouse 100 35 none\nwait 20\n";
  const e2e::Run run = runScript("menu-held", script, mazeArgs());
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json held = run.savedState("held.json");
  EXPECT_EQ(held["screen"].asString(), "menu");
  EXPECT_EQ(held["text"][1].asString().substr(2, 18), " Help Screen (F10)");
  EXPECT_EQ(held["text"][2].asString().substr(1, 1), "*");  // item 2 is marked
  const e2e::Image shot = run.savedShot("held.png");
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.at(0, 50), e2e::paletteColour(14));
  EXPECT_EQ(shot.at(2, 50), 0u);
  EXPECT_EQ(shot.at(100, 112), e2e::paletteColour(14));
  // Released over item 2 (edit mode); the box is gone and the board is drawn again there.
  EXPECT_EQ(run.screen(), "edit");
  EXPECT_NE(run.screenshot.at(0, 50), e2e::paletteColour(14));
}

struct MenuCase {
  const char* name;
  int item;  // 0: released over no item
  const char* after;
  const char* screen;
  const char* field;
  int64_t value;
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuItem : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuItem, GivesItsCommand) {
  const MenuCase& c = GetParam();
  const int y = c.item == 0 ? 120 : c.item * 14 + 7;
  const std::string script = std::string(kStartOnSml1) + "mouse 100 5 right\nwait 2\nmouse 100 " +
                             std::to_string(y) + " right\nwait 2\nmouse 630 340 none\nwait 30\n" +
                             c.after;
  const e2e::Run run = runScript(std::string("menu-") + c.name, script, mazeArgs());
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.screen(), c.screen);
  EXPECT_EQ(run.intField(c.field), c.value) << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuItem,
    ::testing::Values(MenuCase{"help", 1, "", "help", "editMode", 0},
                      MenuCase{"helpAndBack", 1, "key SPACE\nwait 150\nkey SPACE\nwait 150\nkey SPACE\nwait 150\n",
                               "play", "editMode", 0},
                      MenuCase{"editMode", 2, "", "edit", "mouseOn", 0},
                      MenuCase{"computerGo", 3, "wait 400\n", "play", "sideToMove", 2},
                      MenuCase{"autoPlay", 4, "wait 50\n", "play", "autoPlay", 1},
                      MenuCase{"loadMaze", 5, "", "lineInput", "bigGlyphs", 0},
                      MenuCase{"quit", 6, "", "title", "sideToMove", 1},
                      MenuCase{"nothing", 0, "", "play", "sideToMove", 1}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

}  // namespace
