// Playing: one-player games to their end at each IQ, two players, auto play, the highlight and
// the other play commands, Ctrl-C.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "support/layout.h"

namespace {

using e2e::runScript;

// Every letter, many times over: enough moves to finish any game (bad moves cost nothing).
std::string lettersUntilTheEnd() {
  std::string s;
  for (int i = 0; i < 12; ++i) s += "keys abcdefghijklmnopqrstuvwxyz\n";
  return s;
}

// Cells of the play area of the state's layout holding a code in [low, high].
int countCodes(const e2e::Run& run, const e2e::Json& state, int low, int high) {
  const LayoutGeometry& layout = support::boardGeometry(state["bigGlyphs"].asInt() == 1);
  const int firstCol = layout.firstCol, lastCol = layout.lastCol, lastRow = layout.lastRow;
  int n = 0;
  for (int row = 1; row <= lastRow; ++row)
    for (int col = firstCol; col <= lastCol; ++col) {
      const int64_t v = state["board"][static_cast<size_t>(row * kRowStride + col)].asInt();
      if (v >= low && v <= high) ++n;
    }
  (void)run;
  return n;
}

bool gameIsOver(const e2e::Run& run, const e2e::Json& state) {
  return countCodes(run, state, 29, 29) == 0 || countCodes(run, state, 1, 27) == 0;
}

struct GameCase {
  const char* name;
  const char* setup;  // keys on the title screen and at the first turn
  int64_t iqLevel;
};
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class WholeGame : public ::testing::TestWithParam<GameCase> {};

// The game is played to its end; the banner waits for SPACE (letters typed after the end are
// dropped there), then the title screen follows.
TEST_P(WholeGame, EndsWithTheBannerAndReturnsToTheTitle) {
  const GameCase& c = GetParam();
  const std::string script = std::string("key e\n") + c.setup + "key SPACE\n" +
                             (c.iqLevel == 1 ? "key F4\n" : "") + lettersUntilTheEnd() +
                             "wait 30000\nstate banner.json\nshot banner.png\nkey SPACE\nwait 200\n";
  const e2e::Run run = runScript(std::string("game-") + c.name, script,
                                 {"--start-ticks", "4660", "--max-frames", "100000"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json banner = run.savedState("banner.json");
  EXPECT_EQ(banner["screen"].asString(), "banner");
  EXPECT_EQ(banner["iqLevel"].asInt(), c.iqLevel);
  EXPECT_TRUE(gameIsOver(run, banner));
  EXPECT_EQ(run.screen(), "title");
  EXPECT_EQ(run.intField("iqLevel"), c.iqLevel);  // carried over to the next game
  // The banner's box of wall tiles lies over the top rows in small-layout cells (16 x 14 pixels,
  // columns 4..37, rows 1..4): its corners show the same tile, its inside another.
  const e2e::Image shot = run.savedShot("banner.png");
  ASSERT_EQ(shot.width, 640);
  auto sameCell = [&](int colA, int rowA, int colB, int rowB) {
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 16; ++x)
        if (shot.at((colA - 1) * 16 + x, (rowA - 1) * 14 + y) !=
            shot.at((colB - 1) * 16 + x, (rowB - 1) * 14 + y))
          return false;
    return true;
  };
  EXPECT_TRUE(sameCell(4, 1, 37, 4));
  EXPECT_TRUE(sameCell(4, 1, 20, 4));
  EXPECT_FALSE(sameCell(4, 1, 5, 2));
}

INSTANTIATE_TEST_SUITE_P(Strengths, WholeGame,
                         ::testing::Values(GameCase{"iq1", "", 1}, GameCase{"iq2", "", 2},
                                           GameCase{"iq1small", "key F3\nkeys -----------\n", 1}),
                         [](const ::testing::TestParamInfo<GameCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AutoPlay, PlaysBothSidesToTheEnd) {
  const e2e::Run run = runScript("autoplay",
                                 "key e\nkey SPACE\nkey CTRL-F\nkey F3\nwait 20\nstate running.json\n"
                                 "wait 20000\nstate banner.json\nkey SPACE\n",
                                 {"--start-ticks", "777", "--max-frames", "200000"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json running = run.savedState("running.json");
  EXPECT_EQ(running["autoPlay"].asInt(), 1);
  EXPECT_EQ(running["fastAnimation"].asInt(), 1);
  const e2e::Json banner = run.savedState("banner.json");
  EXPECT_EQ(banner["screen"].asString(), "banner");
  EXPECT_TRUE(gameIsOver(run, banner));
  EXPECT_EQ(run.screen(), "title");
}

TEST(AutoPlay, AnyKeyStopsItAndEscapeThenEndsTheGame) {
  const e2e::Run run = runScript("autoplay-stop",
                                 "key e\nkey SPACE\nkey F3\nwait 30\nkey ESC\nwait 400\n"
                                 "state stopped.json\nkey ESC\nwait 100\n",
                                 {"--start-ticks", "777"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json stopped = run.savedState("stopped.json");
  EXPECT_EQ(stopped["screen"].asString(), "play");
  EXPECT_EQ(stopped["autoPlay"].asInt(), 0);
  EXPECT_EQ(run.screen(), "title");
}

struct CommandCase {
  const char* name;
  const char* keys;  // after the game has started
  const char* field;
  int64_t value;
  const char* screen;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class PlayCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PlayCommand, ChangesTheGameState) {
  const CommandCase& c = GetParam();
  const e2e::Run run = runScript(std::string("command-") + c.name,
                                 std::string("key e\nkey SPACE\nwait 30\n") + c.keys + "wait 600\n",
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.screen(), c.screen);
  EXPECT_EQ(run.intField(c.field), c.value) << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlayCommand,
    ::testing::Values(
        CommandCase{"twoPlayerOn", "key F5\n", "twoPlayer", 1, "play"},
        CommandCase{"twoPlayerByQuestionMark", "key ?\nkey F5\nkey ?\n", "twoPlayer", 1, "play"},
        CommandCase{"iqToggles", "key F4\n", "iqLevel", 1, "play"},
        CommandCase{"iqTwice", "key F4\nkey >\n", "iqLevel", 2, "play"},
        CommandCase{"fastAnimation", "key CTRL-F\n", "fastAnimation", 1, "play"},
        CommandCase{"fastTwice", "key CTRL-F\nkey CTRL-F\n", "fastAnimation", 0, "play"},
        // F2: the computer moves for the left side; the human then plays the right.
        CommandCase{"computerGo", "key F2\n", "sideToMove", 2, "play"},
        // Two players: a move flips the side and the computer stays silent.
        CommandCase{"twoPlayerMove", "key F5\nwait 10\nkey a\n",
                    "sideToMove", 2, "play"},
        CommandCase{"escapeLeaves", "key ESC\n", "sideToMove", 1, "title"},
        CommandCase{"highlightPrompt", "key F1\n", "sideToMove", 1, "highlight"},
        CommandCase{"unlistedKeysIgnored", "keys 1Z!E\n", "sideToMove", 1, "play"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(PlayCommand, TwoPlayerModeShowsInThePanelAndEndsWithTheGame) {
  const e2e::Run run = runScript("two-player-panel",
                                 "key e\nkey SPACE\nwait 30\nkey F5\nwait 10\nstate two.json\n"
                                 "key ESC\nwait 100\nkey SPACE\nwait 200\n",
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json two = run.savedState("two.json");
  EXPECT_EQ(two["twoPlayer"].asInt(), 1);
  EXPECT_EQ(two["text"][13].asString().substr(0, 3), "Two");
  EXPECT_EQ(two["text"][14].asString().substr(0, 6), "Player");
  EXPECT_EQ(run.intField("twoPlayer"), 0);  // a new game switches it off
  EXPECT_EQ(run.textAt(1, 14, 6), "      ");
}

TEST(PlayCommand, BadMoveIsReportedAndTheSideStays) {
  // Alphabet of 5: the letter z is never on the board.
  const e2e::Run run = runScript("bad-move", "key e\nkeys ---------------------\nkey SPACE\nwait 30\nkey z\nwait 50\n",
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.intField("sideToMove"), 1);
  EXPECT_EQ(run.textAt(1, 4, 3), "Bad");
  EXPECT_EQ(run.textAt(1, 5, 5), "move!");
  EXPECT_EQ(run.textAt(1, 1, 6), "Select");
}

TEST(Highlight, FlashesTheLetterUntilSpaceAndChangesNothing) {
  const e2e::Run run = runScript("highlight",
                                 "key e\nkey SPACE\nwait 30\nstate before.json\nkey F1\nkey a\nwait 3\n"
                                 "state flashing.json\nshot flash1.png\nwait 2\nshot flash2.png\n"
                                 "key SPACE\nwait 20\n",
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json before = run.savedState("before.json");
  const e2e::Json flashing = run.savedState("flashing.json");
  EXPECT_EQ(flashing["screen"].asString(), "highlight");
  EXPECT_EQ(flashing["text"][0].asString().substr(0, 3), "Hit");
  EXPECT_EQ(flashing["text"][1].asString().substr(0, 5), "SPACE");
  EXPECT_EQ(run.screen(), "play");
  EXPECT_EQ(run.state["board"].items.size(), 2000u);
  for (size_t e = 0; e < 2000; ++e) ASSERT_EQ(run.state["board"][e].asInt(), before["board"][e].asInt());
  // Some cell of an A looks different in the two flash frames.
  const e2e::Image a = run.savedShot("flash1.png"), b = run.savedShot("flash2.png");
  ASSERT_EQ(a.rgb.size(), b.rgb.size());
  EXPECT_NE(a.rgb, b.rgb);
}

TEST(CtrlC, InPlayEndsTheProgramWithoutTheExitPages) {
  const e2e::Run run = runScript("play-ctrl-c", "key e\nkey SPACE\nwait 30\nkey CTRL-C\n");
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.intField("videoMode"), 3);
  EXPECT_EQ(run.screen(), "play");
  EXPECT_EQ(run.textAt(1, 1, 80), std::string(80, ' '));
}

}  // namespace
