// Timer channel 2 and the speaker gate as the game programs them.
#include <gtest/gtest.h>

#include "recording_host.h"

namespace {

using pctest::MachineTest;
using SpeakerPortTest = MachineTest;

// The game's tone set-up: control word, then the divisor low byte and high byte.
void setDivisor(uint16_t divisor) {
  pc::timerPortOut(0x43, 0xB6);
  pc::timerPortOut(0x42, static_cast<uint8_t>(divisor & 0xFF));
  pc::timerPortOut(0x42, static_cast<uint8_t>(divisor >> 8));
}

TEST_F(SpeakerPortTest, ToneOf1331IsSetByB6Then33Then05) {
  pc::timerPortOut(0x43, 0xB6);
  pc::timerPortOut(0x42, 0x33);
  EXPECT_EQ(pc::speakerState().divisor, 0);  // latched only with the high byte
  pc::timerPortOut(0x42, 0x05);
  EXPECT_EQ(pc::speakerState().divisor, 1331);
  EXPECT_FALSE(pc::speakerState().sounding);
  EXPECT_TRUE(host.speaker.empty());  // nothing to hear yet
}

TEST_F(SpeakerPortTest, HostHearsOnlyAudibleChanges) {
  setDivisor(1331);
  host.now_ = 1000;
  const uint8_t saved = pc::speakerPortIn();
  pc::speakerPortOut(saved | 3);  // speaker on
  host.now_ = 2000;
  setDivisor(6655);               // new pitch while sounding
  setDivisor(6655);               // the same pitch again: nothing new
  pc::speakerPortOut(saved | 3);  // the same gate again: nothing new
  host.now_ = 3000;
  pc::speakerPortOut(saved);      // speaker off
  setDivisor(665);                // pitch while silent: not heard
  pc::speakerPortOut(saved | 1);  // gate alone: still silent
  pc::speakerPortOut(saved | 2);  // data alone: still silent

  struct Expected {
    pc::Nanos t;
    bool sounding;
    uint16_t divisor;
  };
  const Expected expected[] = {{1000, true, 1331}, {2000, true, 6655}, {3000, false, 6655}};
  ASSERT_EQ(host.speaker.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(host.speaker[i].t, expected[i].t);
    EXPECT_EQ(host.speaker[i].state.sounding, expected[i].sounding);
    if (expected[i].sounding) {
      EXPECT_EQ(host.speaker[i].state.divisor, expected[i].divisor);
    }
  }
}

TEST_F(SpeakerPortTest, Port61ReadsBackWhatWasWrittenSoSavedBitsAreRestored) {
  EXPECT_EQ(pc::speakerPortIn(), 0);  // power-on: gate and speaker off
  // A speakerOn that finds bits 0 and 1 already set, and the speakerOff after it.
  pc::speakerPortOut(0x4B);
  const uint8_t saved = pc::speakerPortIn();
  EXPECT_EQ(saved, 0x4B);
  pc::speakerPortOut(saved | 3);
  pc::speakerPortOut(saved);
  EXPECT_EQ(pc::speakerPortIn(), 0x4B);
  EXPECT_TRUE(pc::speakerState().sounding);
}

TEST_F(SpeakerPortTest, AccessModesOfTheControlWord) {
  struct Case {
    uint8_t control;
    uint8_t bytes[2];
    int count;
    uint16_t divisor;
  };
  const Case cases[] = {
      {0xB6, {0x33, 0x05}, 2, 0x0533},  // low then high
      {0x96, {0x40, 0}, 1, 0x0040},     // low byte only
      {0xA6, {0x12, 0}, 1, 0x1200},     // high byte only
      {0xB6, {0xFF, 0xFF}, 2, 0xFFFF},  // the lowest pitch asked for
  };
  for (const Case& c : cases) {
    setDivisor(0x7777);
    pc::timerPortOut(0x43, c.control);
    for (int i = 0; i < c.count; ++i) pc::timerPortOut(0x42, c.bytes[i]);
    EXPECT_EQ(pc::speakerState().divisor, c.divisor) << std::hex << int(c.control);
  }
  // A control word for another channel, or a latch command, leaves channel 2 as it was.
  setDivisor(1331);
  pc::timerPortOut(0x43, 0x36);  // channel 0
  pc::timerPortOut(0x43, 0x80);  // channel 2 latch
  pc::timerPortOut(0x42, 0x10);
  pc::timerPortOut(0x42, 0x02);
  EXPECT_EQ(pc::speakerState().divisor, 0x0210);
}

TEST_F(SpeakerPortTest, ResetSilencesTheSpeaker) {
  setDivisor(1331);
  pc::speakerPortOut(3);
  pc::resetSpeaker();
  EXPECT_FALSE(pc::speakerState().sounding);
  EXPECT_EQ(pc::speakerPortIn(), 0);
  ASSERT_EQ(host.speaker.size(), 2u);
  EXPECT_FALSE(host.speaker.back().state.sounding);
}

}  // namespace
