// Leaving from the title screen: the two advertisement pages, the order form with typing, "!"
// to see them again, and ESC to end.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

using e2e::runScript;

bool rowHasColour(const e2e::Image& shot, int row, int colour) {
  const int cellHeight = shot.height / 25;
  for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.at(x, y) == e2e::paletteColour(colour)) return true;
  return false;
}

TEST(ExitPages, ShowTheAdvertsTheOrderFormAndEnd) {
  const e2e::Run run = runScript(
      "exit-pages",
      "key e\nwait 30\nkey ESC\nwait 60\nstate advert1.json\nshot advert1.png\n"
      "key ESC\nkey x\nwait 2\nstate advert1b.json\n"
      "key SPACE\nwait 5\nstate advert2.json\nshot advert2.png\n"
      "key SPACE\nwait 5\nstate form.json\n"
      "keys abc\nkey BACKSPACE\nkey BACKSPACE\nkey F1\nwait 2\nstate typed.json\n"
      "key ENTER\nkeys Z\nwait 2\nstate enter.json\n"
      "keys xy!\nwait 5\nstate again.json\n"
      "key SPACE\nwait 5\nkey SPACE\nwait 5\nstate form2.json\nkey ESC\n");
  ASSERT_EQ(run.exitStatus, 0) << run.output;

  const e2e::Json a1 = run.savedState("advert1.json");
  EXPECT_EQ(a1["screen"].asString(), "advert");
  EXPECT_EQ(a1["videoMode"].asInt(), 3);
  EXPECT_NE(a1["text"][0].asString().find("DODEVOZ"), std::string::npos);
  EXPECT_EQ(a1["text"][23].asString(), std::string(80, ' '));  // row 24 stays empty
  EXPECT_EQ(a1["text"][24].asString().substr(20, 22), "Hit SPACE to Continue.");
  const e2e::Image shot1 = run.savedShot("advert1.png");
  EXPECT_TRUE(rowHasColour(shot1, 1, 14));
  EXPECT_TRUE(rowHasColour(shot1, 2, 15));
  EXPECT_TRUE(rowHasColour(shot1, 3, 2));
  EXPECT_FALSE(rowHasColour(shot1, 3, 15));
  EXPECT_TRUE(rowHasColour(shot1, 8, 14));
  EXPECT_TRUE(rowHasColour(shot1, 25, 15));
  // ESC and other keys leave the page as it is.
  EXPECT_EQ(run.savedState("advert1b.json")["screen"].asString(), "advert");
  EXPECT_EQ(run.savedState("advert1b.json")["text"][0].asString(), a1["text"][0].asString());

  const e2e::Json a2 = run.savedState("advert2.json");
  EXPECT_EQ(a2["screen"].asString(), "advert");
  EXPECT_NE(a2["text"][0].asString(), a1["text"][0].asString());
  EXPECT_EQ(a2["text"][24].asString().substr(20, 22), "Hit SPACE to Continue.");
  const e2e::Image shot2 = run.savedShot("advert2.png");
  EXPECT_TRUE(rowHasColour(shot2, 1, 15));
  EXPECT_TRUE(rowHasColour(shot2, 8, 14));
  EXPECT_TRUE(rowHasColour(shot2, 22, 14));

  const e2e::Json form = run.savedState("form.json");
  EXPECT_EQ(form["screen"].asString(), "orderForm");
  EXPECT_EQ(form["cursor"][0].asInt(), 1);
  EXPECT_EQ(form["cursor"][1].asInt(), 10);
  // "abc", two Backspaces, F1 (seen as ";"): "a;" and the cursor after it.
  const e2e::Json typed = run.savedState("typed.json");
  EXPECT_EQ(typed["text"][9].asString().substr(0, 3), "a; ");
  EXPECT_EQ(typed["cursor"][0].asInt(), 3);
  const e2e::Json enter = run.savedState("enter.json");
  EXPECT_EQ(enter["text"][10].asString().substr(0, 2), "Z ");
  // "!" in the middle of typing brings the first advertisement back at once.
  const e2e::Json again = run.savedState("again.json");
  EXPECT_EQ(again["screen"].asString(), "advert");
  EXPECT_EQ(again["text"][0].asString(), a1["text"][0].asString());
  EXPECT_EQ(run.savedState("form2.json")["screen"].asString(), "orderForm");
  // ESC on the form ends the program on a cleared text screen.
  EXPECT_EQ(run.intField("videoMode"), 3);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.textAt(1, row, 80), std::string(80, ' ')) << row;
}

TEST(ExitPages, EnterOnTheLastRowScrollsTheForm) {
  std::string script = "key e\nwait 30\nkey ESC\nwait 60\nkey SPACE\nkey SPACE\nwait 5\nstate form.json\n";
  for (int i = 0; i < 16; ++i) script += "key ENTER\n";
  script += "wait 2\nstate scrolled.json\n";
  const e2e::Run run = runScript("exit-scroll", script);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const e2e::Json form = run.savedState("form.json");
  const e2e::Json scrolled = run.savedState("scrolled.json");
  // From row 10, 15 line ends reach row 25; the 16th scrolls the page up by one row.
  EXPECT_EQ(scrolled["text"][0].asString(), form["text"][1].asString());
  EXPECT_EQ(scrolled["cursor"][1].asInt(), 25);
}

}  // namespace
