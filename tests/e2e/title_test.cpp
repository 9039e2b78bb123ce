// The title screen's options, its "!" message and Ctrl-C.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using e2e::runScript;

// Each row gives the whole expected state, not just the option its keys change, so a key that also
// disturbs another option fails the case.
struct OptionsCase {
  const char* name;
  const char* keys;  // script steps after the adapter answer
  int64_t alphabetSize, layout, extrasOn, bigGlyphs;
  // Trailing spaces count: they stand for cells that a longer line filled before.
  const char* optionsLine;  // row 22 from column 6
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class TitleOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(TitleOptions, ChangeAndShowOnTheOptionsLine) {
  const OptionsCase& c = GetParam();
  const e2e::Run run = runScript(std::string("title-") + c.name, std::string("key v\n") + c.keys);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.screen(), "title");
  EXPECT_EQ(run.intField("alphabetSize"), c.alphabetSize);
  EXPECT_EQ(run.intField("layout"), c.layout);
  EXPECT_EQ(run.intField("extrasOn"), c.extrasOn);
  EXPECT_EQ(run.intField("bigGlyphs"), c.bigGlyphs);
  const std::string line = c.optionsLine;
  // Reads one cell past the expected text and wants it blank, so a leftover character fails. The
  // 66-character start line is checked over columns 6 to 72.
  EXPECT_EQ(run.textAt(6, 22, static_cast<int>(line.size()) + 1), line + " ");
}

// The long runs of minuses go past the 21 steps from 26 to 5, so they check that the size stops at
// 5; two pluses then give 7, which shows that surplus presses are not saved up. Layout goes 15, 0,
// 1, 2 over three presses. The characters ; < = are the scan codes of F1, F2 and F3 read as ASCII
// and must act like those keys. Three presses of = flip the glyphs 1, 0, 1, 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, TitleOptions,
    ::testing::Values(
        OptionsCase{"start", "", 26, 15, 1, 1,
                    "Alphabet:26 (+/-)  Layout:15 (F1) Extras ON.  (F2) BIG chrs   (F3)"},
        OptionsCase{"plusAtTop", "key +\n", 26, 15, 1, 1,
                    "Alphabet:26 (+/-)  Layout:15 (F1) Extras ON.  (F2) BIG chrs   (F3)"},
        OptionsCase{"minus", "keys -----\n", 21, 15, 1, 1,
                    "Alphabet:21 (+/-)  Layout:15 (F1) Extras ON.  (F2) BIG chrs   (F3)"},
        // Down to one digit: the line is one character shorter, the old end covered.
        OptionsCase{"minusToBottom", "keys ------------------------\n", 5, 15, 1, 1,
                    "Alphabet:5 (+/-)  Layout:15 (F1) Extras ON.  (F2) BIG chrs   (F3)  "},
        OptionsCase{"minusThenPlus", "keys ------------------------++\n", 7, 15, 1, 1,
                    "Alphabet:7 (+/-)  Layout:15 (F1) Extras ON.  (F2) BIG chrs   (F3)  "},
        OptionsCase{"layoutWraps", "key F1\nkey F1\nkey ;\n", 26, 2, 1, 1,
                    "Alphabet:26 (+/-)  Layout:2 (F1) Extras ON.  (F2) BIG chrs   (F3)  "},
        OptionsCase{"extras", "key F2\n", 26, 15, 0, 1,
                    "Alphabet:26 (+/-)  Layout:15 (F1) Extras OFF. (F2) BIG chrs   (F3)"},
        OptionsCase{"extrasTwice", "key F2\nkey <\n", 26, 15, 1, 1,
                    "Alphabet:26 (+/-)  Layout:15 (F1) Extras ON.  (F2) BIG chrs   (F3)"},
        OptionsCase{"glyphs", "key F3\n", 26, 15, 1, 0,
                    "Alphabet:26 (+/-)  Layout:15 (F1) Extras ON.  (F2) Small chrs (F3)"},
        OptionsCase{"glyphsByEquals", "key =\nkey =\nkey =\n", 26, 15, 1, 0,
                    "Alphabet:26 (+/-)  Layout:15 (F1) Extras ON.  (F2) Small chrs (F3)"}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

// The wording is left open: some non-blank cell must appear in columns 22 to 67, while columns 1
// to 21 stay blank.
TEST(TitleScreen, BangWritesItsMessageOnRow4) {
  const e2e::Run run = runScript("title-bang", "key v\nkey !\n");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_NE(run.textAt(22, 4, 46).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(run.textAt(1, 4, 21), std::string(21, ' '));
}

// CGA begins with bigGlyphs 0, so one F3 gives 1, where the same key after VGA gives 0.
TEST(TitleScreen, CgaStartsWithSmallGlyphsThatCanBeSwitchedOn) {
  const e2e::Run run = runScript("title-cga-big", "key c\nkey F3\n");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.intField("videoType"), 0);
  EXPECT_EQ(run.intField("bigGlyphs"), 1);
}

// The state still names the title screen after the exit, so the return to text is proved by mode 3
// and 25 blank rows of 80 columns.
TEST(TitleScreen, CtrlCEndsTheProgramOnAClearedTextScreen) {
  const e2e::Run run = runScript("title-ctrl-c", "key v\nkey CTRL-C\n");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.intField("videoMode"), 3);
  EXPECT_EQ(run.screen(), "title");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.textAt(1, row, 80), std::string(80, ' ')) << row;
}

}  // namespace
