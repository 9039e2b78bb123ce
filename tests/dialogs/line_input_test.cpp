// Line input and the character search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/board.h"
#include "devices/retrace.h"
#include "dialogs/line_input.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/text_grid.h"

namespace {

// A key as the keyboard delivers it: a character, or an extended key (0, then its scan code).
struct Key {
  bool extended;
  uint8_t code;
};
Key ch(uint8_t c) { return {false, c}; }
Key ext(uint8_t scan) { return {true, scan}; }

// The whole key list is queued before readLine starts, so each case ends with the key that
// finishes the input: Enter (13) or Escape (27).
struct LineCase {
  const char* name;
  int16_t maximum;
  std::vector<Key> keys;
  std::string result;
  std::string screen;  // text row 5 from column 1 after the input
};

// Rows count from 1 here, as setCursor counts them, while the text grid counts from 0: row 5 is
// read from grid row 4, and grid column 0 is text column 1.
std::string textRow(int row, int width) {
  std::string s;
  for (int col = 0; col < width; ++col) s += static_cast<char>(pc::textGridChar(col, row - 1));
  return s;
}

class ReadLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, KeepsWhatWasTypedWithinTheLimit) {
  const LineCase& c = GetParam();
  pc::powerOn(nullptr);
  resetBoardRecords();
  resetDisplayState();
  resetRetrace();
  gameState.videoType = VGA;
  enterGraphicsMode();
  for (const Key& k : c.keys) {
    if (k.extended) {
      pc::keyboardPushExtended(k.code);
    } else {
      pc::keyboardPushCharacter(k.code);
    }
  }
  setCursor(1, 5);
  setTextColour(3);
  // The 40 bytes leave ample room for the maximum of 5 characters and the terminator that the
  // std::string conversion below depends on.
  char buffer[40];
  readLine(buffer, c.maximum);
  EXPECT_EQ(std::string(buffer), c.result);
  // Eight columns are compared although the limit is 5, so a character echoed past the limit, or
  // one that a backspace failed to erase, would show.
  EXPECT_EQ(textRow(5, 8), c.screen);
  EXPECT_EQ(cursorColumn(), 1);  // the input ends at the start of the next row
  EXPECT_EQ(cursorRow(), 6);
}

// In BackspaceFreesAPlace, a to e fill the five places and f is dropped; code 8 removes e, x takes
// the fifth place and y is dropped, which leaves "abcdx". In the function key case, scan codes 59
// and 65 are the character codes of ';' and 'A'.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLine,
    ::testing::Values(
        LineCase{"BackspaceErasesTheLastCharacter", 5,
                 {ch('a'), ch('b'), ch('c'), ch(8), ch('d'), ch(13)}, "abd", "abd     "},
        LineCase{"StopsAtTheMaximum", 5,
                 {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), ch('f'), ch(13)}, "abcde",
                 "abcde   "},
        LineCase{"BackspaceFreesAPlace", 5,
                 {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), ch('f'), ch(8), ch('x'), ch('y'),
                  ch(13)},
                 "abcdx", "abcdx   "},
        LineCase{"BackspaceWithNothingTypedWritesNothing", 5, {ch(8), ch(8), ch(13)}, "",
                 "        "},
        LineCase{"EscapeGivesTheEmptyTextButLeavesTheScreen", 5, {ch('a'), ch('b'), ch(27)}, "",
                 "ab      "},
        LineCase{"EnterAloneGivesTheEmptyText", 5, {ch(13)}, "", "        "},
        LineCase{"Code127IsACharacter", 5, {ch(127), ch(13)}, "\x7f", "\x7f       "},
        LineCase{"ControlCodesAndHighCodesAreIgnored", 5,
                 {ch(3), ch('m'), ch(9), ch(200), ch('1'), ch(13)}, "m1", "m1      "},
        LineCase{"FunctionKeysTypeTheirScanCodes", 5, {ext(59), ext(65), ch(13)}, ";A",
                 ";A      "}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(IndexOfChar, FindsTheFirstOccurrence) {
  struct Case {
    const char* text;
    int16_t ch;
    int16_t position;
  };
  // A position counts from 0, and -1 means not found. The byte \xC8 is 200 unsigned but -56 as a
  // signed char, so a plain signed comparison with 200 would miss it.
  const Case cases[] = {
      {"CEV ", ' ', 3},  {"CEV ", 'c', -1},  // case-sensitive
      {"CEV ", 'C', 0},  {"CEV ", 0, -1},    // the terminator is never compared
      {"", 'a', -1},     {"abcabc", 'c', 2},
      {"x\xC8y", 200, 1},                    // compared as 8-bit values
      {"OPQKMGHI abc", 'I', 7},
  };
  for (const Case& c : cases) EXPECT_EQ(indexOfChar(c.text, c.ch), c.position) << c.text;
}

}  // namespace
