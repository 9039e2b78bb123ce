// The play loop's pop-up menu: six items of at most 18 characters, each yielding the key of the
// command its label names.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/line_input.h"
#include "dialogs/popup_menu.h"
#include "shell/play_loop.h"

namespace {

TEST(MenuItems, NameTheirCommandsAndFitTheBox) {
  struct Item {
    const char* label;
    int16_t key;
  };
  const Item expected[kMenuCount] = {
      {" Help Screen (F10)", 68}, {" Edit Mode    (F1)", 64}, {" Computer Go  (F2)", 60},
      {" Auto Play    (F3)", 61}, {" Load Maze    (F7)", 65}, {" Q U I T     (ESC)", 'q'},
  };
  const char* item = kMenuItems;
  for (int16_t i = 1; i <= kMenuCount; ++i) {
    const int16_t open = indexOfChar(item, '[');
    ASSERT_GE(open, 0) << i;
    EXPECT_EQ(std::string(item, static_cast<size_t>(open)), expected[i - 1].label) << i;
    EXPECT_LE(open, kMenuWidth - 2) << i;
    EXPECT_EQ(menuItemKey(kMenuItems, i), expected[i - 1].key) << i;
    const int16_t close = indexOfChar(item, ']');
    ASSERT_EQ(close, open + 2) << i;
    item += close + 1;
  }
  EXPECT_EQ(*item, '\0');
}

}  // namespace
