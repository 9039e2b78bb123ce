// Keyboard polling, the tick clock and the speaker tones.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/board.h"
#include "devices/clock.h"
#include "devices/keyboard.h"
#include "devices/retrace.h"
#include "devices/sound.h"
#include "display/video_modes.h"
#include "pc/bios_clock.h"
#include "pc/frame_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/power_on.h"
#include "pc/speaker.h"
#include "shell/game_records.h"
#include "support/recording_host.h"

namespace {

// The recording host, also noting the speaker's state at every frame start.
class SpeakerWatchingHost : public support::RecordingHost {
 public:
  // Samples during playback: once a tone function has returned, the speaker is off again, and
  // these samples show what sounded in each frame.
  void frameStarted(uint64_t n) override {
    support::RecordingHost::frameStarted(n);
    atFrames.push_back(pc::speakerState());
  }
  std::vector<pc::SpeakerState> atFrames;
};

// Fixture with a fresh emulated machine per test. host is declared before machine, so it is
// destroyed after it, and tests read emulated time from host.now_, which moves on as the devices
// code waits.
class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.emplace(host);
    resetGameRecords();
  }
  void TearDown() override { machine.reset(); }

  SpeakerWatchingHost host;
  std::optional<pc::PoweredOn> machine;
};

// ---- Keyboard. ----

TEST_F(DevicesTest, ExtendedKeysArriveAsZeroThenTheirScanCode) {
  pc::keyboardPushExtended(kF1);
  pc::keyboardPushCharacter(3);  // Ctrl-C is an ordinary key
  pc::keyboardPushExtended(kUp);
  pc::keyboardPushCharacter('a');
  // F1 gives 0, 59 and Up gives 0, 72; the plain keys come without a leading 0. The last two zeros
  // mean an empty queue, so a lone 0 can't tell an extended key from no key.
  const int16_t expected[] = {0, 59, 3, 0, 72, 'a', 0, 0};
  for (int16_t code : expected) EXPECT_EQ(pollKey(), code);
}

TEST_F(DevicesTest, PollKeyDoesNotWait) {
  const pc::Nanos before = host.now_;
  EXPECT_EQ(pollKey(), 0);
  EXPECT_LE(host.now_ - before, 2'000'000u);
}

// ---- Clock. ----

TEST_F(DevicesTest, ReadTicksIsTheBiosCount) {
  pc::setTickCountAtPowerOn(123456);
  const int32_t t = readTicks();
  EXPECT_GE(t, 123456);
  // One tick may pass between setting the count and reading it.
  EXPECT_LE(t, 123457);
}

TEST_F(DevicesTest, DelayTicksLastsNineToTenTicksAtAnyPhase) {
  // The PC timer runs at 1193182 Hz and ticks every 65536 counts, about 54.9 ms.
  const double tickNanos = 65536.0 / 1193182.0 * 1e9;
  for (int phase = 0; phase < 8; ++phase) {
    // Starts each wait at another point within a tick. The first tick edge may come almost at once
    // or nearly a whole tick later, which is why ten ticks last between nine and ten.
    pc::advanceTime(host.now_ + static_cast<pc::Nanos>(tickNanos * phase / 8.0) + 1000);
    const pc::Nanos start = host.now_;
    delayTicks(10);
    const double ticks = static_cast<double>(host.now_ - start) / tickNanos;
    EXPECT_GE(ticks, 9.0 - 0.01) << "phase " << phase;
    EXPECT_LE(ticks, 10.0 + 0.01) << "phase " << phase;
  }
}

TEST_F(DevicesTest, DelayTicksOfZeroOrLessReturnsAtOnce) {
  const int16_t lengths[] = {0, -5, -32768};
  for (int16_t n : lengths) {
    const pc::Nanos start = host.now_;
    delayTicks(n);
    EXPECT_LT(host.now_ - start, 1'000'000u) << n;
  }
}

// ---- Sound. ----

TEST_F(DevicesTest, ToneDivisorIsTheConstantDividedByTheFrequency) {
  struct Case {
    int16_t f;
    uint16_t divisor;
  };
  // The quotient 1331000 / f is cut to its low 16 bits: f 20 gives 66550, which leaves 1014, and
  // -1000 gives -1331, stored as 64205. Fractions are dropped, so 2000 gives 665. Zero can't
  // divide and gets FFFFh.
  const Case cases[] = {
      {1000, 1331},  {0, 0xFFFF},   {20, 1014},   {200, 6655},  {2000, 665},
      {1, static_cast<uint16_t>(1331000 & 0xFFFF)}, {32767, 40},
      {-1000, static_cast<uint16_t>(-1331)},        {-32768, static_cast<uint16_t>(-40)},
  };
  for (const Case& c : cases) {
    setToneFrequency(c.f);
    EXPECT_EQ(pc::speakerState().divisor, c.divisor) << "f " << c.f;
  }
}

TEST_F(DevicesTest, ToneDivisorGoesLowByteFirstAfterTheControlByte) {
  // The control byte B6h leaves channel 2 taking a low byte and then a high byte, so two more
  // bytes make a whole new divisor.
  setToneFrequency(1000);
  // 1331 is 0533h; with the bytes swapped it would read 3305h.
  EXPECT_EQ(pc::speakerState().divisor, 0x0533);
  pc::outPortByte(0x42, 0x12);
  pc::outPortByte(0x42, 0x34);
  EXPECT_EQ(pc::speakerState().divisor, 0x3412);
}

TEST_F(DevicesTest, SpeakerOffRestoresTheGateBitsAsSpeakerOnFoundThem) {
  // The low two bits of port 61h are the timer gate and the speaker data line; sound needs both,
  // so only a start value of 3 still sounds after speakerOff.
  const uint8_t gateBits[] = {0x00, 0x01, 0x02, 0x03};
  for (uint8_t before : gateBits) {
    pc::outPortByte(0x61, before);
    speakerOn();
    EXPECT_EQ(savedSpeakerBits & 3, before);
    EXPECT_EQ(pc::inPortByte(0x61) & 3, 3);
    EXPECT_TRUE(pc::speakerState().sounding);
    speakerOff();
    EXPECT_EQ(pc::inPortByte(0x61) & 3, before) << int(before);
    EXPECT_EQ(pc::speakerState().sounding, before == 3);
  }
}

TEST_F(DevicesTest, PlayToneSoundsForItsFrames) {
  const uint64_t frames = pc::framesBegun();
  playTone(1000, 3);
  EXPECT_EQ(pc::framesBegun() - frames, 3u);
  ASSERT_EQ(host.atFrames.size(), 3u);
  for (const pc::SpeakerState& s : host.atFrames) {
    EXPECT_TRUE(s.sounding);
    EXPECT_EQ(s.divisor, 1331);
  }
  EXPECT_FALSE(pc::speakerState().sounding);
}

TEST_F(DevicesTest, PlayToneOfNoFramesStillSwitchesTheSpeakerOnAndOff) {
  const int16_t lengths[] = {0, -4};
  for (int16_t n : lengths) {
    // No frame starts here, so atFrames can't show the tone; the test looks through the recorded
    // speaker changes instead, cleared of the previous length's.
    host.speaker.clear();
    const uint64_t frames = pc::framesBegun();
    playTone(440, n);
    EXPECT_EQ(pc::framesBegun(), frames);
    ASSERT_GE(host.speaker.size(), 2u);
    bool sounded = false;
    for (const auto& c : host.speaker) sounded |= c.state.sounding && c.state.divisor == 1331000 / 440;
    EXPECT_TRUE(sounded);
    EXPECT_FALSE(host.speaker.back().state.sounding);
    // The divisor, 3025, stays loaded after the speaker goes off.
    EXPECT_EQ(pc::speakerState().divisor, 1331000 / 440);
  }
}

TEST_F(DevicesTest, SweepRisesThroughEightPitchesEndingAt1450) {
  playSweep();
  ASSERT_EQ(host.atFrames.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    // 50, 250 and so on to 1450, one pitch per frame, with divisors falling from 26620 to 917.
    const int f = 50 + 200 * static_cast<int>(i);
    EXPECT_TRUE(host.atFrames[i].sounding);
    EXPECT_EQ(host.atFrames[i].divisor, 1331000 / f) << "pitch " << f;
  }
  EXPECT_EQ(host.atFrames.back().divisor, 1331000 / 1450);
  EXPECT_FALSE(pc::speakerState().sounding);
}

TEST_F(DevicesTest, BlipIsLowThenHigh) {
  playBlip();
  ASSERT_EQ(host.atFrames.size(), 2u);
  // 6655 belongs to frequency 200 and 1331 to 1000: the smaller divisor is the higher pitch.
  EXPECT_EQ(host.atFrames[0].divisor, 6655);
  EXPECT_EQ(host.atFrames[1].divisor, 1331);
  EXPECT_FALSE(pc::speakerState().sounding);
}

TEST_F(DevicesTest, WithoutRetraceTonesTakeNoFrames) {
  // With retrace usable the calls below would begin 8, 2 and 5 frames.
  retraceUsable = 0;
  const uint64_t frames = pc::framesBegun();
  playSweep();
  playBlip();
  playTone(300, 5);
  EXPECT_EQ(pc::framesBegun(), frames);
  EXPECT_FALSE(pc::speakerState().sounding);
}

}  // namespace
