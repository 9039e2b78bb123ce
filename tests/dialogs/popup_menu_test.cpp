// The pop-up menu: its hit test, its drawing, and the press-hold-release selection followed on a
// machine whose mouse moves on a timetable.
#include <gtest/gtest.h>

#include <vector>

#include "common/board.h"
#include "devices/mouse.h"
#include "devices/retrace.h"
#include "dialogs/popup_menu.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "pc/adapter.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/power_on.h"
#include "pc/text_grid.h"
#include "shell/game_records.h"
#include "support/pixel_index.h"
#include "support/recording_host.h"

namespace {

const char kItems[] =
    " Help Screen (F10)[D]"
    " Edit Mode    (F1)[@]"
    " Computer Go  (F2)[<]"
    " Auto Play    (F3)[=]"
    " Load Maze    (F7)[A]"
    " Q U I T     (ESC)[q]";

constexpr pc::Nanos kMs = 1000000;

// A virtual clock that moves the mouse at given times and notes the marker column (text column
// 2) of every menu row just before each move.
class MouseTimetableHost : public support::RecordingHost {
 public:
  struct Step {
    pc::Nanos at;
    int x, y;
    uint16_t buttons;
  };
  explicit MouseTimetableHost(std::vector<Step> steps) : steps_(std::move(steps)) {}
  void waitUntil(pc::Nanos until) override {
    support::RecordingHost::waitUntil(until);
    while (next_ < steps_.size() && steps_[next_].at <= now_) {
      std::string markers;
      for (int row = 0; row < 7; ++row) markers += static_cast<char>(pc::textGridChar(1, row));
      markersBeforeStep.push_back(markers);
      const Step& s = steps_[next_++];
      pc::mouseSetState(s.x, s.y, s.buttons);
    }
    if (next_ == steps_.size() && now_ > lastStep() + 1000 * kMs) throw pc::MachineStop{9};
  }
  std::vector<std::string> markersBeforeStep;

 private:
  pc::Nanos lastStep() const { return steps_.empty() ? 0 : steps_.back().at; }
  std::vector<Step> steps_;
  size_t next_ = 0;
};

// The game's records afresh on a machine just powered on, in the graphics mode of `videoType`.
void startEgaScreen(int16_t videoType = EGA) {
  resetGameRecords();
  gameState.videoType = videoType;
  enterGraphicsMode();
  setLayout(kSmallLayout);
}

char textAt(int col, int row) { return static_cast<char>(pc::textGridChar(col - 1, row - 1)); }

struct HitCase {
  int16_t x, y, item;
};

class MenuHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(MenuHitTest, FindsTheItemUnderThePointer) {
  pc::powerOn(nullptr);
  startEgaScreen();
  const HitCase& c = GetParam();
  EXPECT_EQ(menuItemAt(20, 6, c.x, c.y), c.item) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Width20Count6, MenuHitTest,
                         ::testing::Values(HitCase{100, 14, 1}, HitCase{100, 27, 1},
                                           HitCase{100, 28, 2}, HitCase{100, 96, 6},
                                           HitCase{100, 97, 0},   // below (6 + 1) * 14 - 2
                                           HitCase{161, 30, 0},   // right of 8 * 20
                                           HitCase{160, 30, 2}, HitCase{0, 30, 2},
                                           HitCase{100, 13, 0},   // the blank top line
                                           HitCase{100, 0, 0}));

TEST(MenuHitTest, UsesTheCgaTextRowHeight) {
  pc::powerOn(nullptr);
  startEgaScreen(CGA);
  EXPECT_EQ(menuItemAt(20, 6, 100, 8), 1);
  EXPECT_EQ(menuItemAt(20, 6, 100, 54), 6);   // (6 + 1) * 8 - 2
  EXPECT_EQ(menuItemAt(20, 6, 100, 55), 0);
}

TEST(MenuItemKey, IsTheCharacterAfterTheItemsOpeningBracket) {
  EXPECT_EQ(menuItemKey(kItems, 1), 'D');
  EXPECT_EQ(menuItemKey(kItems, 3), '<');
  EXPECT_EQ(menuItemKey(kItems, 6), 'q');
  EXPECT_EQ(menuItemKey("One[1]", 2), 0);
}

TEST(MenuLine, PadsTheTextBeforeTheStopCharacter) {
  pc::powerOn(nullptr);
  startEgaScreen();
  setCursor(1, 5);
  menuLine("Load[A]", '[', 8);
  menuLine("*", '*', 3);
  EXPECT_EQ(cursorColumn(), 12);
  const char expected[] = "Load       ";
  for (int i = 0; i < 11; ++i) EXPECT_EQ(textAt(1 + i, 5), expected[i]) << i;
  // A text without the stop character in reach is cut at the line's end.
  setCursor(1, 6);
  menuLine("ABCDEFGHIJ", '[', 4);
  EXPECT_EQ(cursorColumn(), 5);
  EXPECT_EQ(textAt(4, 6), 'D');
}

TEST(DrawMenu, DrawsLabelsAndAYellowFrame) {
  pc::powerOn(nullptr);
  startEgaScreen();
  setTextColour(10);
  drawMenu(20, 6, kItems);
  const char* labels[] = {" Help Screen (F10)", " Edit Mode    (F1)", " Computer Go  (F2)",
                          " Auto Play    (F3)", " Load Maze    (F7)", " Q U I T     (ESC)"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(textAt(2, 2 + i), ' ');
    for (int j = 0; labels[i][j] != '\0'; ++j) EXPECT_EQ(textAt(3 + j, 2 + i), labels[i][j]);
  }
  // Left bar: two yellow pixels then black; right bar: the two rightmost pixels of byte 21.
  EXPECT_EQ(support::pixelIndexAt(0, 50), 14);
  EXPECT_EQ(support::pixelIndexAt(1, 50), 14);
  EXPECT_EQ(support::pixelIndexAt(2, 50), 0);
  EXPECT_EQ(support::pixelIndexAt(173, 50), 0);
  EXPECT_EQ(support::pixelIndexAt(174, 50), 14);
  EXPECT_EQ(support::pixelIndexAt(175, 111), 14);
  EXPECT_EQ(support::pixelIndexAt(176, 50), 0);
  // Top line at y 0, bottom line at y (6 + 2) * 14 = 112, across x 0..175.
  EXPECT_EQ(support::pixelIndexAt(100, 0), 14);
  EXPECT_EQ(support::pixelIndexAt(100, 112), 14);
  EXPECT_EQ(support::pixelIndexAt(175, 112), 14);
  EXPECT_EQ(support::pixelIndexAt(100, 113), 0);
  // Some label pixel is light green.
  bool green = false;
  for (int x = 24; x < 32; ++x)
    for (int y = 14; y < 28; ++y) green = green || support::pixelIndexAt(x, y) == 10;
  EXPECT_TRUE(green);
}

TEST(DrawMenu, StopsWithoutBottomLineOrFrameWhenItemsRunOut) {
  pc::powerOn(nullptr);
  startEgaScreen();
  drawMenu(10, 3, "One[1]Two[2]Three");
  EXPECT_EQ(textAt(3, 2), 'O');
  EXPECT_EQ(textAt(3, 3), 'T');
  EXPECT_EQ(textAt(3, 4), 'T');  // the third label is drawn, but has no "]"
  EXPECT_EQ(support::pixelIndexAt(0, 30), 0);
  EXPECT_EQ(support::pixelIndexAt(40, 0), 0);
}

struct Selection {
  std::vector<MouseTimetableHost::Step> steps;
  int16_t item;
  int16_t key;
};

class PopUpMenu : public ::testing::TestWithParam<Selection> {};

TEST_P(PopUpMenu, FollowsTheRightButtonAndErasesTheBox) {
  const Selection& s = GetParam();
  MouseTimetableHost host(s.steps);
  const pc::PoweredOn machine(host);
  startEgaScreen();
  gameState.mouseOn = 1;
  resetMouse();
  pc::mouseSetState(s.steps[0].x, s.steps[0].y, s.steps[0].buttons);
  setCursor(33, 7);
  setTextColour(3);
  int16_t key = -1;
  EXPECT_EQ(popUpMenu(20, 6, kItems, key), s.item);
  EXPECT_EQ(key, s.key);
  EXPECT_EQ(cursorColumn(), 33);
  EXPECT_EQ(cursorRow(), 7);
  EXPECT_EQ(textColour, 15);
  EXPECT_FALSE(pc::mousePointerVisible());
  for (int y = 0; y <= 112; ++y)
    for (int x = 0; x <= 175; ++x) ASSERT_EQ(support::pixelIndexAt(x, y), 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Releases, PopUpMenu,
    ::testing::Values(
        // Over item 3, released there.
        Selection{{{0, 100, 45, 2}, {5 * kMs, 100, 45, 0}}, 3, '<'},
        // Over item 6 at its lowest pixel row, released.
        Selection{{{0, 100, 96, 2}, {5 * kMs, 100, 96, 0}}, 6, 'q'},
        // Released below the items: nothing chosen.
        Selection{{{0, 100, 45, 2}, {5 * kMs, 100, 97, 2}, {9 * kMs, 100, 97, 0}}, 0, 0},
        // The left button pressed as well ends the selection as a release does.
        Selection{{{0, 100, 30, 2}, {5 * kMs, 100, 30, 3}}, 2, '@'}));

TEST(PopUpMenuMarker, MovesFromItemToItem) {
  MouseTimetableHost host({{0, 100, 30, 2}, {5 * kMs, 100, 75, 2}, {9 * kMs, 100, 75, 0}});
  const pc::PoweredOn machine(host);
  startEgaScreen();
  gameState.mouseOn = 1;
  resetMouse();
  pc::mouseSetState(100, 30, 2);
  int16_t key = 0;
  EXPECT_EQ(popUpMenu(20, 6, kItems, key), 5);
  EXPECT_EQ(key, 'A');
  // Marker column (text column 2) of rows 1..7 before the move to item 5, then before the release.
  ASSERT_GE(host.markersBeforeStep.size(), 3u);
  EXPECT_EQ(host.markersBeforeStep[1], "  *    ");
  EXPECT_EQ(host.markersBeforeStep[2], "     * ");
}

TEST(PopUpMenuMarker, EndsAtOnceWithTheMouseOff) {
  pc::powerOn(nullptr);
  startEgaScreen();
  gameState.mouseOn = 0;
  pc::mouseSetState(100, 30, 2);
  int16_t key = -1;
  EXPECT_EQ(popUpMenu(20, 6, kItems, key), 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(support::pixelIndexAt(0, 50), 0);
  EXPECT_EQ(support::pixelIndexAt(100, 112), 0);
}

}  // namespace
