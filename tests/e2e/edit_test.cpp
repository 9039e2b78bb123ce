// Edit mode: the cursor moved into every wall of the play area and back, every placeable code,
// and leaving with Enter and with ESC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::runScript;

// Plays edit mode through scripts of key, wait and state steps, then checks the state files that
// each run saved. Every script enters the mode with the same keys, ending in F6, and moves
// relative to the cursor's start at (10, 10), so the step counts have to add up. The helper here
// ends each step with a newline, which lets its results be joined directly. The exit status is
// checked before any saved state is read.
std::string repeat(const char* step, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(step) + "\n";
  return s;
}

// The big layout's play area is columns 3..24, rows 1..15; the cursor starts at (10, 10).
TEST(EditMode, CursorReachesEveryWallOfThePlayAreaAndNoFurther) {
  struct Leg {
    std::string keys;
    int col, row;
  };
  // Each leg starts where the one before ended, so their order matters. The straight runs have
  // more steps than needed, 12 LEFT where 7 reach the wall, so the surplus must be refused. A
  // diagonal that would leave the area on one axis is refused whole: PGUP at (3, 1) does not slide
  // to column 4.
  const std::vector<Leg> legs = {
      {repeat("key LEFT", 12), 3, 10},                                   // the left wall
      {repeat("key UP", 12), 3, 1},                                      // the top row
      {"key HOME\nkey UP\nkey PGUP\nkey LEFT\nkey END\n", 3, 1},         // corner: all refused
      {repeat("key RIGHT", 30), 24, 1},                                  // the right wall
      {repeat("key DOWN", 20), 24, 15},                                  // the channel row
      {"key PGDN\nkey END\n", 24, 15},                                   // both would leave it
      {repeat("key HOME", 5), 19, 10},                                   // back up diagonally
      {"key PGUP\nkey PGDN\nkey PGDN\nkey I\n", 23, 10},                 // a capital I is PgUp
  };
  std::string script = "key e\nkey SPACE\nwait 30\nkey F6\nwait 5\nstate entered.json\n";
  for (size_t i = 0; i < legs.size(); ++i)
    script += legs[i].keys + "wait 10\nstate leg" + std::to_string(i) + ".json\n";
  const e2e::Run run = runScript("edit-cursor", script, {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json entered = run.savedState("entered.json");
  EXPECT_EQ(entered["screen"].asString(), "edit");
  EXPECT_EQ(entered["editMode"].asInt(), 1);
  EXPECT_EQ(entered["mouseOn"].asInt(), 0);
  EXPECT_EQ(entered["editCol"].asInt(), 10);
  EXPECT_EQ(entered["editRow"].asInt(), 10);
  EXPECT_EQ(entered["text"][0].asString().substr(0, 4), "EDIT");
  EXPECT_EQ(entered["text"][1].asString().substr(0, 4), "MODE");
  // The text array starts at row 1, so index 11 is row 12, and byte 74 is column 75 as long as the
  // row is plain ASCII up to there.
  EXPECT_EQ(entered["text"][11].asString().substr(74, 6), "EDIT. ");
  for (size_t i = 0; i < legs.size(); ++i) {
    const e2e::Json s = run.savedState("leg" + std::to_string(i) + ".json");
    EXPECT_EQ(s["editCol"].asInt(), legs[i].col) << "leg " << i;
    EXPECT_EQ(s["editRow"].asInt(), legs[i].row) << "leg " << i;
  }
}

// Letters a to z give 1..26, digits 29..38, the colon 39 and the function keys 40 upwards, with F7
// and its 46 absent; SPACE gives 0. The position in the list decides the cell, so a new entry
// shifts those after it.
struct Placement {
  const char* key;  // script step
  int16_t code;
};

// Every key that places a code, placed along rows 5, 7 and 9 from column 4.
const Placement kPlacements[] = {
    {"key a", 1},     {"key b", 2},     {"key c", 3},    {"key d", 4},    {"key e", 5},
    {"key f", 6},     {"key g", 7},     {"key h", 8},    {"key i", 9},    {"key j", 10},
    {"key k", 11},    {"key l", 12},    {"key m", 13},   {"key n", 14},   {"key o", 15},
    {"key p", 16},    {"key q", 17},    {"key r", 18},   {"key s", 19},   {"key t", 20},
    {"key u", 21},    {"key v", 22},    {"key w", 23},   {"key x", 24},   {"key y", 25},
    {"key z", 26},    {"key SPACE", 0}, {"key 0", 29},   {"key 1", 30},   {"key 2", 31},
    {"key 3", 32},    {"key 4", 33},    {"key 5", 34},   {"key 6", 35},   {"key 7", 36},
    {"key 8", 37},    {"key 9", 38},    {"key :", 39},   {"key F1", 40},  {"key F2", 41},
    {"key F3", 42},   {"key F4", 43},   {"key F5", 44},  {"key F6", 45},  {"key F8", 47},
    {"key F9", 48},
};

struct LeaveCase {
  const char* name;
  const char* leaveKey;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class EditPlacing : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(EditPlacing, PutsEveryCodeAndLeavesEditMode) {
  std::string script = "key e\nkey SPACE\nwait 30\nkey F6\n";
  // From (10, 10) to (4, 5).
  script += repeat("key LEFT", 6) + repeat("key UP", 5);
  const int perRow = 20;
  int placed = 0;
  for (const Placement& p : kPlacements) {
    script += std::string(p.key) + "\nkey RIGHT\n";
    // After 20 placements from column 4 the cursor is at column 24, the right wall; 20 LEFT bring
    // it back to 4 and two DOWN to the next row used.
    if (++placed % perRow == 0) script += repeat("key LEFT", perRow) + repeat("key DOWN", 2);
  }
  script += "wait 20\nstate placed.json\nshot placed.png\n";
  script += std::string(GetParam().leaveKey) + "\nwait 20\n";
  // The case name is part of the folder name because runScript deletes an existing folder of that
  // name first.
  const e2e::Run run = runScript(std::string("edit-place-") + GetParam().name, script,
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json placedState = run.savedState("placed.json");
  EXPECT_EQ(placedState["editMode"].asInt(), 1);
  for (size_t i = 0; i < std::size(kPlacements); ++i) {
    const int col = 4 + static_cast<int>(i) % perRow;
    const int row = 5 + 2 * (static_cast<int>(i) / perRow);
    // The board is one flat array of 40 cells a row. Entry 27, "key 0", belongs at column 4 + 7 =
    // 11 and row 5 + 2 = 7, index 291.
    EXPECT_EQ(placedState["board"][static_cast<size_t>(row * 40 + col)].asInt(), kPlacements[i].code)
        << kPlacements[i].key << " at " << col << "," << row;
  }
  EXPECT_EQ(run.screen(), "play");
  EXPECT_EQ(run.intField("editMode"), 0);
  EXPECT_EQ(run.intField("mouseOn"), 1);
  EXPECT_EQ(run.textAt(1, 1, 6), "Select");
  EXPECT_EQ(run.textAt(75, 12, 4), "IQ:2");
  // The edited cells stay when edit mode ends.
  EXPECT_EQ(run.cell(4, 5), 1);
  // The last of the 46 entries, F9, has index 45 and so lands at column 9 of row 9.
  EXPECT_EQ(run.cell(9, 9), 48);
}

INSTANTIATE_TEST_SUITE_P(Leaving, EditPlacing,
                         ::testing::Values(LeaveCase{"enter", "key ENTER"}, LeaveCase{"esc", "key ESC"}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(EditMode, RemovingEveryBallEndsTheGame) {
  // The big layout's ball rows are rows 1 and 2, columns 4..23: blank them all.
  std::string script = "key e\nkey SPACE\nwait 30\nkey F6\n" + repeat("key LEFT", 6) +
                       repeat("key UP", 9);
  for (int row = 0; row < 2; ++row) {
    // SPACE places code 0, an empty cell. Twenty pairs clear columns 4..23 and leave the cursor at
    // 24, from where 20 LEFT return it to column 4.
    script += repeat("key SPACE\nkey RIGHT", 20);
    script += repeat("key LEFT", 20) + "key DOWN\n";
  }
  // Play resumes on ENTER with no ball left and goes to the banner; the SPACE after it is no
  // longer an edit key and leads back to the title.
  script += "key ENTER\nwait 50\nstate end.json\nkey SPACE\nwait 50\n";
  const e2e::Run run = runScript("edit-no-balls", script, {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.savedState("end.json")["screen"].asString(), "banner");
  EXPECT_EQ(run.screen(), "title");
}

}  // namespace
