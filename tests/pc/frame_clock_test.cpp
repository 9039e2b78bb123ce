// The frame clock, the retrace bit and the tick clock.
#include <gtest/gtest.h>

#include "recording_host.h"

namespace {

using pc::Nanos;
using pctest::MachineTest;

constexpr Nanos kSecond = 1'000'000'000;
constexpr Nanos kMs = 1'000'000;

// The game's wait for the retrace: while bit 3 is 1 read on, then while it is 0. Returns the
// number of reads it took.
int waitRetrace() {
  int reads = 1;
  while (pc::readInputStatus() & 8) ++reads;
  ++reads;
  while (!(pc::readInputStatus() & 8)) ++reads;
  return reads;
}

// The first frame start strictly after t at `rate` frames a second, from an epoch at 0.
Nanos nextFrameStart(Nanos t, uint64_t rate) {
  const uint64_t k = t * rate / kSecond + 1;
  Nanos start = k * kSecond / rate;
  if (start <= t) start = (k + 1) * kSecond / rate;
  return start;
}

using FrameClockTest = MachineTest;

TEST_F(FrameClockTest, FrameRateFollowsTheAdapter) {
  struct Case {
    int16_t videoType;
    uint64_t rate;
  };
  for (const Case c : {Case{VGA, 70}, Case{EGA, 60}, Case{CGA, 60}}) {
    SCOPED_TRACE(c.videoType);
    host.now_ = 0;
    host.frames.clear();
    pc::resetFrameClock();
    pc::installAdapter(c.videoType);
    EXPECT_EQ(pc::framePeriod(), kSecond / c.rate);
    pc::advanceTime(10 * kSecond);
    EXPECT_EQ(pc::framesBegun(), 10 * c.rate);
    ASSERT_EQ(host.frames.size(), 10 * c.rate);
    // Every frame is announced in order, at its own start, with no drift over the run.
    for (size_t i = 0; i < host.frames.size(); ++i) {
      EXPECT_EQ(host.frames[i].number, i + 1);
      EXPECT_EQ(host.frames[i].at, (i + 1) * kSecond / c.rate);
    }
    EXPECT_EQ(host.frames.back().at, 10 * kSecond);
  }
}

TEST_F(FrameClockTest, AdapterChangeKeepsTheFrameCountAndStartsTheNewRateThen) {
  pc::advanceTime(kSecond);  // 70 VGA frames
  pc::installAdapter(EGA);
  pc::advanceTime(2 * kSecond);
  EXPECT_EQ(pc::framesBegun(), 70u + 60u);
  EXPECT_EQ(host.frames.back().number, 130u);
  EXPECT_EQ(host.frames.back().at, 2 * kSecond);
}

// What a real-time host reads to wake at the next frame start: the first start after the present
// (at a frame start itself, the one after), also across a change of adapter.
TEST_F(FrameClockTest, NextFrameStartIsTheFirstStartAfterThePresent) {
  for (const Nanos t : {Nanos{0}, Nanos{1}, 14 * kMs, kSecond / 70, kSecond / 70 + 1, kSecond - 1, kSecond}) {
    SCOPED_TRACE(t);
    pc::advanceTime(t);
    EXPECT_EQ(pc::nextFrameStart(), nextFrameStart(t, 70));
  }
  const Nanos change = kSecond + 5 * kMs;
  pc::advanceTime(change);
  pc::installAdapter(EGA);
  EXPECT_EQ(pc::nextFrameStart(), change + kSecond / 60);
  pc::advanceTime(change + kSecond / 60);
  EXPECT_EQ(pc::nextFrameStart(), change + 2 * kSecond / 60);
}

TEST_F(FrameClockTest, RetraceWaitEndsAtTheNextFrameStartWhereverItBegins) {
  struct Case {
    const char* name;
    Nanos idleBefore;  // time spent polling before the wait (0: straight after the last wait)
    bool readBefore;   // a read of the bit right before the wait, as the start-up probe ends
  };
  const Case cases[] = {
      {"right after the previous wait", 0, false},
      {"after a key poll", kMs, false},
      {"inside the retrace", 200'000, false},
      {"just before the frame start", 14 * kMs, false},
      {"just after the retrace", 500'000, false},
      {"after a read that saw the bit clear", kMs, true},
      {"after a read that saw the retrace", 200'000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.now_ = 0;
    pc::resetFrameClock();
    waitRetrace();  // now exactly at the start of frame 1
    ASSERT_EQ(host.now_, nextFrameStart(0, 70));
    if (c.idleBefore > 0) pc::advanceTime(host.now_ + c.idleBefore);
    if (c.readBefore) pc::readInputStatus();
    const Nanos start = host.now_;
    const uint64_t framesBefore = pc::framesBegun();
    const int reads = waitRetrace();
    EXPECT_EQ(host.now_, nextFrameStart(start, 70));
    EXPECT_EQ(pc::framesBegun(), framesBefore + 1);
    EXPECT_LE(reads, 5);
  }
}

TEST_F(FrameClockTest, BackToBackWaitsLastOneFrameEachInFourReads) {
  pc::installAdapter(EGA);
  waitRetrace();
  for (uint64_t i = 2; i <= 600; ++i) {
    EXPECT_EQ(waitRetrace(), 4);
    EXPECT_EQ(host.now_, i * kSecond / 60);
  }
  EXPECT_EQ(pc::framesBegun(), 600u);
}

TEST_F(FrameClockTest, RetraceBitIsSetOnlyAtTheStartOfEachFrame) {
  // Sampling every 0.1 ms (each read after an idle samples the bit as it stands).
  int set = 0;
  for (int i = 0; i < 10000; ++i) {  // one second
    pc::idleBriefly();
    const bool retrace = (pc::readInputStatus() & 8) != 0;
    const Nanos phase = (host.now_ * 70) % kSecond / 70;  // time into the frame, to within 1 ns
    EXPECT_EQ(retrace, phase < 500'000) << host.now_;
    set += retrace;
  }
  EXPECT_NEAR(set, 70 * 5, 70);  // 0.5 ms of every frame
}

TEST_F(FrameClockTest, UnpacedBitNeverChangesAndEachReadCostsATenthOfAMillisecond) {
  pc::setRetraceAvailable(false);
  for (int i = 1; i <= 2000; ++i) {
    EXPECT_EQ(pc::readInputStatus() & 8, 0);
    EXPECT_EQ(host.now_, static_cast<Nanos>(i) * 100'000);
  }
  // The frames go on; only the bit is gone.
  EXPECT_EQ(pc::framesBegun(), 14u);
}

// The start-up probe as the game runs it: three ticks for the retrace bit to change.
bool probeRetrace() {
  const uint32_t deadline = pc::biosReadTickCount() + 3;
  const int reference = pc::readInputStatus() & 8;
  for (;;) {
    if (static_cast<int32_t>(pc::biosReadTickCount() - deadline) >= 0) return false;
    if ((pc::readInputStatus() & 8) != reference) return true;
  }
}

TEST_F(FrameClockTest, StartupProbeFindsTheRetraceUnlessUnpaced) {
  EXPECT_TRUE(probeRetrace());
  EXPECT_LT(host.now_, 20 * kMs);

  host.now_ = 0;
  pc::resetFrameClock();
  pc::setRetraceAvailable(false);
  EXPECT_FALSE(probeRetrace());
  EXPECT_GE(host.now_, 2 * kSecond * 65536 / 1193182);  // two to three ticks
  EXPECT_LE(host.now_, 3 * kSecond * 65536 / 1193182 + kMs);
}

using TickClockTest = MachineTest;

TEST_F(TickClockTest, CountsAtTheTimerRate) {
  struct Case {
    Nanos at;
    uint32_t ticks;
  };
  // 1,193,182 / 65,536 = 18.2065 ticks a second.
  const Case cases[] = {
      {0, 0},
      {54'925'000, 0},          // the first tick falls at 54.9254 ms
      {54'926'000, 1},
      {kSecond, 18},
      {100 * kSecond, 1820},
      {3600 * kSecond, 65543},  // an hour
      {86400 * kSecond, 1573042},
  };
  for (const Case& c : cases) {
    host.now_ = c.at;
    EXPECT_EQ(pc::tickCountNow(), c.ticks) << c.at;
  }
}

TEST_F(TickClockTest, RunsOnPastMidnightAndEachReadCostsATenthOfAMillisecond) {
  constexpr uint32_t kMidnight = 0x1800B0;
  pc::setTickCountAtPowerOn(kMidnight - 5);
  uint32_t last = pc::biosReadTickCount();
  EXPECT_EQ(host.now_, 100'000u);
  for (int i = 0; i < 10000; ++i) {  // one second of reads
    const uint32_t t = pc::biosReadTickCount();
    EXPECT_GE(t, last);
    last = t;
  }
  EXPECT_EQ(last, kMidnight - 5 + 18);
}

TEST_F(TickClockTest, WrapsAsA32BitCount) {
  pc::setTickCountAtPowerOn(0xFFFFFFFF);
  host.now_ = kSecond;
  EXPECT_EQ(pc::tickCountNow(), 17u);
}

}  // namespace

namespace {

// A host whose clock runs on by itself, as real time does while the game computes.
class BusyHost : public pctest::RecordingHost {};

TEST(FrameClockRealTimeTest, FramesPassedWhileBusyAreCountedAndAnnouncedOnce) {
  BusyHost busy;
  pc::setHost(&busy);
  pc::resetFrameClock();
  busy.now_ = 1'000'000'000 / 2 + 1;  // half a second of computing: 35 frames went by
  pc::idleBriefly();
  EXPECT_EQ(pc::framesBegun(), 35u);
  ASSERT_EQ(busy.frames.size(), 1u);
  EXPECT_EQ(busy.frames[0].number, 35u);
  pc::setHost(nullptr);
}

}  // namespace

namespace {

// A real-time host that draws each frame as it begins, and whose drawing outlasts the retrace
// pulse: when the machine hears of a frame start, `drawing` has already passed.
class SlowDrawingHost : public pctest::RecordingHost {
 public:
  explicit SlowDrawingHost(pc::Nanos drawing) : drawing_(drawing) {}
  void frameStarted(uint64_t) override { now_ += drawing_; }

 private:
  pc::Nanos drawing_;
};

TEST(SlowHostTest, ProbeAndWaitsStillSeeTheRetraceWhenDrawingOutlastsThePulse) {
  for (const pc::Nanos drawing : {pc::Nanos{0}, pc::Nanos{600'000}, pc::Nanos{3'000'000}}) {
    SCOPED_TRACE(drawing);
    SlowDrawingHost host(drawing);
    pc::setHost(&host);
    pc::setRetraceAvailable(true);
    pc::resetFrameClock();
    pc::setTickCountAtPowerOn(0);
    pc::advanceTime(5'000'000);  // the probe starts between two pulses
    EXPECT_TRUE(probeRetrace());
    // Each wait still ends in the frame after the one it began in.
    for (int i = 0; i < 20; ++i) {
      const uint64_t before = pc::framesBegun();
      waitRetrace();
      EXPECT_EQ(pc::framesBegun(), before + 1);
    }
    pc::setHost(nullptr);
  }
}

}  // namespace
