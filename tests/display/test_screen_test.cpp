// The temporary test screen that runDodevoz shows until the game's own screens replace it (this
// test goes away with it): a text page, then on a key the graphics page, a tone per key, ESC ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_machine.h"
#include "pc/keyboard.h"
#include "pc/speaker.h"
#include "pc/state_report.h"
#include "pc/text_grid.h"
#include "rules/board.h"
#include "shell/program.h"

namespace displaytest {
namespace {

class ScriptHost : public CapturingHost {
 public:
  void keyboardEmpty() override {
    states.push_back(pc::machineStateJson());
    modes.push_back(pc::adapterMode());
    if (next < keys.size()) pc::keyboardPushCharacter(keys[next++]);
  }
  void speakerChanged(pc::Nanos, const pc::SpeakerState& state) override {
    if (state.sounding) divisors.push_back(state.divisor);
  }

  std::vector<uint8_t> keys;
  size_t next = 0;
  std::vector<std::string> states;
  std::vector<pc::VideoMode> modes;
  std::vector<uint16_t> divisors;
};

class TestScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::setHost(&host);
    pc::resetMachine();
    pc::setRetraceAvailable(true);
    resetBoardRecords();
    resetDisplayState();
  }
  void TearDown() override {
    pc::setGameStateReporter(nullptr);
    pc::setHost(nullptr);
  }
  ScriptHost host;
};

TEST_F(TestScreenTest, TextPageThenGraphicsPageWithATonePerKeyUntilEsc) {
  host.keys = {'a', 'b', 27};
  runDodevoz();
  ASSERT_EQ(host.states.size(), 3u);
  EXPECT_EQ(host.modes[0], pc::VideoMode::Text80x25);
  EXPECT_NE(host.states[0].find("\"screen\": \"notice\""), std::string::npos);
  EXPECT_NE(host.states[0].find("press a key"), std::string::npos);
  EXPECT_EQ(host.modes[1], pc::VideoMode::Ega640x350);
  EXPECT_NE(host.states[1].find("\"screen\": \"title\""), std::string::npos);
  EXPECT_NE(host.states[1].find("ESC ends."), std::string::npos);
  EXPECT_NE(host.states[2].find("Key code: 98"), std::string::npos);
  ASSERT_EQ(host.divisors.size(), 2u);
  EXPECT_NE(host.divisors[0], host.divisors[1]);  // the pitch follows the key
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Text80x25);
}

TEST_F(TestScreenTest, EscOnTheTextPageEndsAtOnce) {
  host.keys = {27};
  runDodevoz();
  EXPECT_EQ(host.states.size(), 1u);
  EXPECT_TRUE(host.divisors.empty());
}

}  // namespace
}  // namespace displaytest
