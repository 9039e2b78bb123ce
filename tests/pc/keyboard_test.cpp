// The keyboard buffer and direct console input.
#include <gtest/gtest.h>

#include "recording_host.h"

namespace {

using pctest::MachineTest;
using KeyboardTest = MachineTest;

TEST_F(KeyboardTest, CodesComeOutInOrderWithExtendedKeysAsZeroThenScanCode) {
  pc::keyboardPushCharacter('a');
  pc::keyboardPushExtended(kF1);
  pc::keyboardPushCharacter(3);  // Ctrl-C is a key like any other
  pc::keyboardPushExtended(kUp);
  pc::keyboardPushCharacter(13);
  const uint8_t expected[] = {'a', 0, 59, 3, 0, 72, 13};
  for (const uint8_t code : expected) EXPECT_EQ(pc::dosDirectConsoleInput(), code);
  // Polls that found a key took no time and did not tell the host the buffer was empty.
  EXPECT_EQ(host.now_, 0u);
  EXPECT_EQ(host.emptyPolls, 0);
  EXPECT_TRUE(pc::keyboardBufferEmpty());
}

TEST_F(KeyboardTest, EmptyPollTellsTheHostThenIdlesAMillisecond) {
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
    EXPECT_EQ(host.emptyPolls, i);
    EXPECT_EQ(host.now_, static_cast<pc::Nanos>(i) * 1'000'000);
  }
}

// The host may hand over keys while the game idles in an empty poll.
class TypingHost : public pctest::RecordingHost {
 public:
  void keyboardEmpty() override {
    RecordingHost::keyboardEmpty();
    if (emptyPolls == 2) pc::keyboardPushCharacter('x');
  }
};

TEST(KeyboardHostTest, KeyTypedDuringAnEmptyPollArrivesOnTheNextPoll) {
  TypingHost typing;
  pc::setHost(&typing);
  pc::keyboardClear();
  EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
  EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
  EXPECT_EQ(pc::dosDirectConsoleInput(), 'x');
  pc::setHost(nullptr);
}

TEST_F(KeyboardTest, LongTypeAheadIsKeptWhole) {
  for (int i = 0; i < 3000; ++i) pc::keyboardPushCharacter(static_cast<uint8_t>(32 + i % 95));
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(pc::dosDirectConsoleInput(), 32 + i % 95) << i;
  EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
}

TEST_F(KeyboardTest, FullBufferDropsNewKeysButNeverHalfAnExtendedKey) {
  int pushed = 0;
  while (pushed < 10000) {
    pc::keyboardPushCharacter('k');
    ++pushed;
  }
  // One place short of full: an extended key does not fit and is dropped whole.
  EXPECT_EQ(pc::dosDirectConsoleInput(), 'k');
  pc::keyboardPushExtended(kF2);
  int taken = 0;
  while (pc::dosDirectConsoleInput() == 'k') ++taken;
  EXPECT_GT(taken, 1000);
  EXPECT_LT(taken, 10000);
  EXPECT_EQ(host.emptyPolls, 1);  // the loop ended on an empty poll, not on a stray 0
  pc::keyboardPushExtended(kF2);
  EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
  EXPECT_EQ(pc::dosDirectConsoleInput(), kF2);
}

TEST_F(KeyboardTest, ClearEmptiesTheBuffer) {
  pc::keyboardPushCharacter('a');
  pc::keyboardClear();
  EXPECT_TRUE(pc::keyboardBufferEmpty());
  EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
}

}  // namespace
