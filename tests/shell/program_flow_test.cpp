// The whole program in one process, on a machine whose keyboard is fed from a list: the main
// flow between notice, title and games, and the reset of every record at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/board.h"
#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/text_grid.h"
#include "shell/active_screen.h"
#include "shell/program.h"
#include "support/recording_host.h"

namespace {

// Keys typed whenever the game finds the keyboard empty; "wait" entries let frames pass first.
struct Typed {
  enum Kind { character, extended, waitFrames } kind;
  int value;
};

// The recording host, typing the keys one at each empty keyboard poll.
class TypingHost : public support::RecordingHost {
 public:
  explicit TypingHost(std::vector<Typed> keys) : keys_(std::move(keys)) {}
  void keyboardEmpty() override {
    support::RecordingHost::keyboardEmpty();
    if (now_ < resumeAt_) return;
    if (next_ == keys_.size()) throw pc::MachineStop{0};
    const Typed& k = keys_[next_++];
    if (k.kind == Typed::character) pc::keyboardPushCharacter(static_cast<uint8_t>(k.value));
    if (k.kind == Typed::extended) pc::keyboardPushExtended(static_cast<uint8_t>(k.value));
    if (k.kind == Typed::waitFrames) resumeAt_ = now_ + static_cast<pc::Nanos>(k.value) * pc::framePeriod();
  }

 private:
  std::vector<Typed> keys_;
  size_t next_ = 0;
  pc::Nanos resumeAt_ = 0;
};

Typed ch(int c) { return {Typed::character, c}; }
Typed fkey(int n) { return {Typed::extended, 58 + n}; }
Typed pause(int frames) { return {Typed::waitFrames, frames}; }

// Runs the program until it ends or the keys are used up.
void run(std::vector<Typed> keys) {
  TypingHost host(std::move(keys));
  const pc::PoweredOn machine(host);
  try {
    runDodevoz();
  } catch (const pc::MachineStop&) {
  }
}

std::string textRow(int row) {
  std::string s;
  for (int col = 0; col < 80; ++col) s += static_cast<char>(pc::textGridChar(col, row - 1));
  return s;
}

TEST(ProgramFlow, EscapeAtTheAdapterQuestionLeavesTheNoticeOnScreen) {
  run({ch(27)});
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Text80x25);
  EXPECT_EQ(activeScreen, Screen::notice);
  EXPECT_NE(textRow(23).find("(You can now hit SPACE for default VGA"), std::string::npos);
}

TEST(ProgramFlow, EveryRunStartsFromTheStartValues) {
  // First run: change every option, play into a game, switch its modes, then Ctrl-C.
  run({ch('e'), ch('-'), ch('-'), fkey(1), fkey(2), fkey(3), ch(' '), pause(200), fkey(4),
       fkey(5), ch(6), fkey(6), pause(10), ch(3)});
  EXPECT_EQ(gameState.alphabetSize, 24);
  EXPECT_EQ(gameState.editMode, 1);
  EXPECT_EQ(gameState.iqLevel, 1);
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Text80x25);  // Ctrl-C in play: text mode

  run({ch('v')});
  EXPECT_EQ(activeScreen, Screen::title);
  const GameState& g = gameState;
  EXPECT_EQ(g.alphabetSize, 26);
  EXPECT_EQ(g.layout, 15);
  EXPECT_EQ(g.extrasOn, 1);
  EXPECT_EQ(g.bigGlyphs, 1);
  EXPECT_EQ(g.iqLevel, 2);
  EXPECT_EQ(g.twoPlayer, 0);
  EXPECT_EQ(g.editMode, 0);
  EXPECT_EQ(g.fastAnimation, 0);
  EXPECT_EQ(g.mouseOn, 1);
  EXPECT_EQ(g.sideToMove, 0);
  EXPECT_EQ(g.videoType, VGA);
}

TEST(ProgramFlow, AGameOverLeadsBackToTheTitleWithTheOptionsKept) {
  std::vector<Typed> keys = {ch('v'), ch('-'), fkey(2), ch(' '), pause(200), ch(6)};
  for (int round = 0; round < 12; ++round)
    for (char c = 'a'; c <= 'z'; ++c) keys.push_back(ch(c));
  keys.push_back(pause(20000));
  keys.push_back(ch(' '));
  keys.push_back(pause(200));
  run(keys);
  EXPECT_EQ(activeScreen, Screen::title);
  EXPECT_EQ(gameState.alphabetSize, 25);
  EXPECT_EQ(gameState.extrasOn, 0);
  EXPECT_EQ(gameState.fastAnimation, 1);
  EXPECT_EQ(textRow(22).substr(5, 17), "Alphabet:25 (+/-)");
}

TEST(ProgramFlow, BangOnTheOrderFormShowsTheAdvertsAgainUntilEscape) {
  run({ch('v'), ch(27), pause(100), ch(' '), ch(' '), pause(5), ch('!'), pause(5)});
  EXPECT_EQ(activeScreen, Screen::advert);
  EXPECT_NE(textRow(1).find("DODEVOZ PROJECT"), std::string::npos);
  run({ch('v'), ch(27), pause(100), ch(' '), ch(' '), pause(5), ch('!'), pause(5), ch(' '), ch(' '),
       pause(5), ch(27)});
  EXPECT_EQ(activeScreen, Screen::orderForm);
  EXPECT_EQ(pc::adapterMode(), pc::VideoMode::Text80x25);
  EXPECT_EQ(textRow(1), std::string(80, ' '));
}

}  // namespace
