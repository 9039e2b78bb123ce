// The monkey's checker: it passes what a sound run leaves, and catches a screenshot whose board
// differs from the state, a state that breaks an invariant, and a clock that did not move on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/support/png_writer.h"
#include "run_support.h"
#include "support/png.h"

namespace {

using hardening::ScratchFolder;

// A game on VGA, started and left waiting for a move, a state file taken on the way.
const char kScript[] =
    "key SPACE\nwait 5\nkey SPACE\nwait 500\nstate monkey-001.json\nwait 30\n"
    "mouse 639 0 none\nwait 2\n";

class MonkeyCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("script.txt", kScript);
    const hardening::Result r = hardening::run(
        hardening::dodevozBinary(),
        {"--headless", "--script", "script.txt", "--state", "end.json", "--screenshot", "end.png"},
        dir_);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  hardening::Result check() const {
    return hardening::run(hardening::monkeyBinary(), {"check", "script.txt", "end.json", "end.png"},
                          dir_);
  }
  void replaceInFile(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = hardening::readFile(dir_.path(name));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    dir_.write(name, text);
  }
  ScratchFolder dir_;
};

TEST_F(MonkeyCheck, PassesASoundRunAndComparesTheBoardOnTheScreen) {
  const hardening::Result r = check();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("screen compared"), std::string::npos) << r.out;
}

TEST_F(MonkeyCheck, CatchesACellOfTheScreenThatIsNotTheBoards) {
  support::Image shot;
  std::string error;
  ASSERT_TRUE(support::readPng(dir_.path("end.png"), shot, &error)) << error;
  const int width = shot.width, height = shot.height;
  std::vector<uint32_t>& pixels = shot.rgb;
  // One pixel in the board, where no panel text lies, nor the pointer (at the top right corner,
  // or in the middle of the screen after a game start has reset the mouse driver).
  uint32_t& p = pixels[static_cast<size_t>(height / 2 + 40) * width + width / 2 + 40];
  p ^= 0xFFFFFF;
  ASSERT_TRUE(host::writePng(dir_.path("end.png"), pixels.data(), width, height, error)) << error;

  const hardening::Result r = check();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("on the screen is not what the Board"), std::string::npos) << r.out;
}

TEST_F(MonkeyCheck, CatchesStatesThatBreakTheInvariants) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* problem;
  };
  const Case cases[] = {
      {"end.json", "\"sideToMove\": 1", "\"sideToMove\": 0", "sideToMove is 0 during a game"},
      {"end.json", "\"board\": [27", "\"board\": [64", "a code without a glyph"},
      {"end.json", "\"iqLevel\": 2", "\"iqLevel\": 3", "iqLevel is 3"},
      {"end.json", "\"videoMode\": 16", "\"videoMode\": 3", "videoMode 3 on the play screen"},
      {"monkey-001.json", "\"frames\": ", "\"frames\": 9", "over a wait of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const std::string original = hardening::readFile(dir_.path(c.file));
    replaceInFile(c.file, c.from, c.to);
    const hardening::Result r = check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.problem), std::string::npos) << r.out;
    dir_.write(c.file, original);
  }
}

}  // namespace
