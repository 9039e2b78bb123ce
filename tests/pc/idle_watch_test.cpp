// The watch over the program's busy reads: which waits may run on, and until when.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pc/bios_clock.h"
#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/ports.h"
#include "pc/power_on.h"
#include "pc/video_memory.h"
#include "support/recording_host.h"

namespace {

using pc::kWaitForInput;
using pc::Nanos;

// The tests' host, noting for every wait how long it might run on, and doing what the test asks
// of it (typing, moving the mouse) during one wait.
class WatchingHost : public support::RecordingHost {
 public:
  void waitUntil(Nanos until) override {
    if (duringWait) {
      auto act = std::move(duringWait);
      duringWait = nullptr;
      act();
    }
    ends.push_back(pc::idleWaitEnd());
    RecordingHost::waitUntil(until);
  }
  // The run-on of the last wait, and forgets the others.
  Nanos lastEnd() {
    const Nanos end = ends.empty() ? 0 : ends.back();
    ends.clear();
    return end;
  }
  std::vector<Nanos> ends;
  std::function<void()> duringWait;
};

class IdleWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::powerOn(&host, {}); }
  void TearDown() override { pc::setHost(nullptr); }

  Nanos poll() {
    EXPECT_EQ(pc::dosDirectConsoleInput(), 0);
    return host.lastEnd();
  }
  Nanos readTicks() {
    pc::biosReadTickCount();
    return host.lastEnd();
  }
  Nanos readMouse() {
    int16_t buttons = 0, x = 0, y = 0;
    pc::mouseRead(buttons, x, y);
    return host.lastEnd();
  }

  WatchingHost host;
};

TEST_F(IdleWatchTest, PollingAloneWaitsForInputFromTheSecondRoundOn) {
  EXPECT_EQ(poll(), 0u);  // the first round may still be doing something
  for (int i = 0; i < 3; ++i) EXPECT_EQ(poll(), kWaitForInput);
  // Mouse reads between the polls change nothing of that.
  EXPECT_EQ(readMouse(), 0u);
  EXPECT_EQ(poll(), kWaitForInput);
  EXPECT_EQ(readMouse(), kWaitForInput);
}

TEST_F(IdleWatchTest, ALoopThatReadsTheTickCountRunsOnToItsNextMoveAndSeesIt) {
  EXPECT_EQ(readTicks(), 0u);
  EXPECT_EQ(poll(), 0u);
  const Nanos end = readTicks();  // the loop has come round to its tick read
  const uint32_t ticks = pc::tickCountNow();
  // The wait may run on exactly to the first nanosecond of the next tick.
  ASSERT_GT(end, host.now_);
  ASSERT_NE(end, kWaitForInput);
  EXPECT_EQ(pc::nextTickCountChange(), end);
  host.now_ = end - 1;
  EXPECT_EQ(pc::tickCountNow(), ticks);
  host.now_ = end;
  EXPECT_EQ(pc::tickCountNow(), ticks + 1);
  // A host woken there: the waits end when asked until the program has read the new count;
  // then the loop runs on to the move after.
  EXPECT_EQ(poll(), 0u);
  EXPECT_EQ(readTicks(), 0u);
  EXPECT_EQ(poll(), pc::nextTickCountChange());
  EXPECT_GT(pc::nextTickCountChange(), end);
}

// Anything the program does besides its busy reads, or that comes in from outside, starts the
// watch over: the next round may be a different one.
TEST_F(IdleWatchTest, AnythingElseDoneOrReceivedStartsTheWatchOver) {
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a port written", [] { pc::outPortByte(0x61, 0); }},
      {"video memory stored", [] { pc::storeVideoByte(0xA000, 0, 0xFF); }},
      {"the retrace bit read", [] { pc::readInputStatus(); }},
      {"a key typed", [] { pc::keyboardPushCharacter('a'); }},
      {"the mouse moved", [] { pc::mouseSetState(100, 50, 0); }},
      {"a mouse button pressed", [] { pc::mouseSetState(320, 100, 1); }},
  };
  for (const auto& c : cases) {
    pc::mouseSetState(320, 100, 0);
    pc::keyboardClear();
    poll();
    ASSERT_EQ(poll(), kWaitForInput) << c.what;
    c.act();
    pc::keyboardClear();
    EXPECT_EQ(poll(), 0u) << c.what;
    EXPECT_EQ(poll(), kWaitForInput) << c.what;
  }
}

TEST_F(IdleWatchTest, InputDuringAWaitEndsItsRunningOn) {
  poll();
  ASSERT_EQ(poll(), kWaitForInput);
  host.duringWait = [] { pc::keyboardPushCharacter('x'); };
  EXPECT_EQ(poll(), 0u);
  EXPECT_EQ(pc::dosDirectConsoleInput(), 'x');
  poll();
  ASSERT_EQ(poll(), kWaitForInput);
  host.duringWait = [] { pc::mouseSetState(10, 10, 2); };
  EXPECT_EQ(readMouse(), 0u);
}

TEST_F(IdleWatchTest, OtherWaitsNeverRunOn) {
  poll();
  ASSERT_EQ(poll(), kWaitForInput);
  pc::advanceTime(host.now_ + 5'000'000);  // a pause of the machine's own, not a busy read
  for (const Nanos end : host.ends) EXPECT_EQ(end, 0u);
}

}  // namespace
