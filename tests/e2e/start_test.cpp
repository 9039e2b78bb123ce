// Program start: the notice page and each answer to the adapter question.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using e2e::runScript;

struct AdapterCase {
  const char* name;
  const char* script;
  int64_t videoType;
  int64_t videoMode;
  int64_t bigGlyphs;
};
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

class AdapterAnswer : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterAnswer, ChoosesTheGraphicsModeAndShowsTheTitle) {
  const AdapterCase& c = GetParam();
  const e2e::Run run = runScript(std::string("adapter-") + c.name, c.script);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.screen(), "title");
  EXPECT_EQ(run.intField("videoType"), c.videoType);
  EXPECT_EQ(run.intField("videoMode"), c.videoMode);
  EXPECT_EQ(run.intField("bigGlyphs"), c.bigGlyphs);
  EXPECT_EQ(run.textAt(28, 3, 23), "+    D O D E V O Z    +");
  EXPECT_EQ(run.textAt(25, 20, 31), "Hit SPACE to play, ESC to Exit.");
  // The screenshot is the graphics mode's own size, with the frame of border tiles at its
  // corner (never black there: tile 3 is drawn at the corners).
  EXPECT_EQ(run.screenshot.width, 640);
  EXPECT_EQ(run.screenshot.height, c.videoMode == 6 ? 200 : 350);
  bool lit = false;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 24; ++x) lit = lit || run.screenshot.at(x, y) != 0;
  EXPECT_TRUE(lit);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AdapterAnswer,
    ::testing::Values(AdapterCase{"c", "key c\n", 0, 6, 0},
                      AdapterCase{"C", "key C\n", 0, 6, 0},
                      AdapterCase{"F9", "key F9\n", 0, 6, 0},  // its scan code is "C"
                      AdapterCase{"e", "key e\n", 1, 16, 1},
                      AdapterCase{"v", "key v\n", 2, 16, 1},
                      AdapterCase{"SPACE", "key SPACE\n", 2, 16, 1},
                      // Unlisted keys and Ctrl-C are ignored; "{" folds to "[".
                      AdapterCase{"ignored", "key CTRL-C\nkey {\nkey x\nkey 1\nkey e\n", 1, 16, 1}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

TEST(Notice, IsShownInYellowTextAndEscapeLeavesIt) {
  const e2e::Run run = runScript("notice-esc", "key ESC\n");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.screen(), "notice");
  EXPECT_EQ(run.intField("videoMode"), 3);
  EXPECT_EQ(run.textAt(34, 1, 13), "D O D E V O Z");
  EXPECT_EQ(run.textAt(1, 23, 68),
            "(You can now hit SPACE for default VGA, or select CGA,EGA,VGA modes)");
  EXPECT_EQ(run.textAt(1, 25, 50), "        Hit SPACE to continue..   (or type c,e,v) ");
  // Row 1 is yellow and row 25 bright white: look for a lit pixel of each colour in their cells.
  const e2e::Image& shot = run.screenshot;
  ASSERT_GT(shot.width, 0);
  const int cellHeight = shot.height / 25;
  auto rowHas = [&](int row, uint32_t colour) {
    for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.at(x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(1, e2e::paletteColour(14)));
  EXPECT_FALSE(rowHas(1, e2e::paletteColour(15)));
  EXPECT_TRUE(rowHas(25, e2e::paletteColour(15)));
  EXPECT_TRUE(rowHas(23, e2e::paletteColour(14)));
}

}  // namespace
