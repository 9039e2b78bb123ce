// Input from outside at the edges of what it may be: pointer positions the mouse driver never
// gives, and command-line words and script lines holding control characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/board.h"
#include "dialogs/popup_menu.h"
#include "display/video_modes.h"
#include "host/support/script.h"
#include "host/support/options.h"
#include "shell/game_records.h"
#include "shell/play_loop.h"
#include "shell/program.h"

namespace {

TEST(MenuHitTest, PositionsOffTheScreenSelectNoItem) {
  resetGameRecords();
  gameState.videoType = VGA;
  enterGraphicsMode();  // text rows of 14 pixels
  struct Case {
    int16_t x, y;
    int16_t item;
  };
  const Case cases[] = {
      {100, 14, 1},       {100, 96, 6},   {0, 14, 1},         // inside the box
      {100, -1, 0},       {100, -13, 0},  {100, -14, 0},      // above it: not an item, not -1
      {100, -32768, 0},   {-1, 14, 0},    {-32768, 30, 0},    // left of it
      {32767, 30, 0},     {100, 32767, 0}, {-32768, -32768, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(menuItemAt(kMenuWidth, kMenuCount, c.x, c.y), c.item) << c.x << ", " << c.y;
}

bool oneCleanLine(const std::string& message) {
  for (char ch : message)
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) return false;
  return !message.empty();
}

TEST(Messages, ControlCharactersFromTheCommandLineAreShownEscaped) {
  struct Case {
    std::vector<std::string> args;
    const char* shown;  // how the bad word appears in the message
  };
  const Case cases[] = {
      {{"line\nbreak"}, "line\\x0Abreak"},
      {{"--no\x1b[2Jsuch"}, "--no\\x1B[2Jsuch"},
      {{"--headless", "--scale", "3\r"}, "3\\x0D"},
      {{"--headless", "--max-frames=\x7f"}, "\\x7F"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.args;
    std::vector<char*> argv{const_cast<char*>("dodevoz")};
    for (std::string& w : words) argv.push_back(w.data());
    host::Options options;
    std::string error;
    EXPECT_FALSE(host::parseOptions(static_cast<int>(argv.size()), argv.data(), options, error));
    EXPECT_TRUE(oneCleanLine(error)) << error;
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
  }
}

TEST(Messages, ControlCharactersInAScriptAreShownEscaped) {
  struct Case {
    const char* script;
    const char* shown;
  };
  const Case cases[] = {
      {"wait 1\nfoo\rbar 1\n", "line 2: unknown step \"foo\\x0Dbar\""},
      {"key \x1b[31m\n", "unknown key \"\\x1B[31m\""},
      {"mouse 1 2 l\x07" "ft\n", "unknown buttons \"l\\x07ft\""},
      {"wait 1\x08\n", "not \"1\\x08\""},
  };
  for (const Case& c : cases) {
    std::vector<host::ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(host::parseScript(c.script, steps, error));
    EXPECT_TRUE(oneCleanLine(error)) << error;
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
  }
}

}  // namespace
