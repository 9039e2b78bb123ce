// The three help pages, from the title screen and from play (in edit mode, which they keep).
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

using e2e::runScript;

// Each page change on VGA slides out and in: about 120 frames.
const char kPages[] =
    "wait 150\nstate page1.json\nshot page1.png\nkey ESC\nkey CTRL-C\nkey x\nwait 5\nstate ignored.json\n"
    "key SPACE\nwait 150\nstate page2.json\nshot page2.png\n"
    "key SPACE\nwait 150\nstate page3.json\nshot page3.png\n"
    "key SPACE\nwait 150\n";

void checkPages(const e2e::Run& run) {
  const e2e::Json p1 = run.savedState("page1.json");
  EXPECT_EQ(p1["screen"].asString(), "help");
  EXPECT_EQ(p1["text"][2].asString().substr(0, 37), "        DODEVOZ is a strategy game, e");
  EXPECT_EQ(p1["text"][16].asString().substr(0, 48), "        Here is an index to the above objects...");
  EXPECT_EQ(p1["text"][21].asString().substr(25, 22), "Hit SPACE to Continue.");
  EXPECT_EQ(run.savedState("ignored.json")["screen"].asString(), "help");
  EXPECT_EQ(run.savedState("ignored.json")["text"][2].asString(), p1["text"][2].asString());

  // Page 2 is drawn in glyphs on the small layout: wall tiles round the edge, the ball at
  // (14, 6) and the letters of the heading; no teletype text.
  const e2e::Json p2 = run.savedState("page2.json");
  EXPECT_EQ(p2["screen"].asString(), "help");
  EXPECT_EQ(p2["text"][2].asString().find_first_not_of(' '), std::string::npos);
  const e2e::Image shot2 = run.savedShot("page2.png");
  ASSERT_EQ(shot2.width, 640);
  const uint32_t empty = shot2.at(20 * 16 + 8, 19 * 14 + 7);  // an EMPTY cell inside
  EXPECT_NE(shot2.at(13 * 16 + 8, 5 * 14 + 7), empty);       // the ball
  EXPECT_NE(shot2.at(8, 7), empty);                           // a wall tile
  EXPECT_NE(shot2.at(8, 7), 0u);

  const e2e::Json p3 = run.savedState("page3.json");
  EXPECT_EQ(p3["text"][2].asString().substr(0, 68),
            "        Notes/Hints: Since point scores can be negative, each player");
  EXPECT_EQ(p3["text"][15].asString().substr(0, 70),
            "             to place objects in maze. Hit RETURN to get back to game.");
  EXPECT_EQ(p3["text"][21].asString().substr(25, 22), "Hit SPACE to Continue.");
}

TEST(HelpPages, FromTheTitleScreenAndBack) {
  const e2e::Run run = runScript("help-title", std::string("key v\nwait 200\nkey F10\n") + kPages);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  checkPages(run);
  EXPECT_EQ(run.screen(), "title");
  EXPECT_EQ(run.textAt(28, 3, 23), "+    D O D E V O Z    +");
}

TEST(HelpPages, FromPlayInEditModeAndBack) {
  const e2e::Run run = runScript("help-play",
                                 std::string("key e\nkey SPACE\nwait 30\nkey F6\nwait 5\nkey F10\n") + kPages,
                                 {"--start-ticks", "4660"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  checkPages(run);
  EXPECT_EQ(run.screen(), "edit");
  EXPECT_EQ(run.intField("editMode"), 1);
  EXPECT_EQ(run.textAt(1, 1, 4), "EDIT");
  EXPECT_EQ(run.intField("bigGlyphs"), 1);
}

}  // namespace
