// A host for the tests of the emulated PC: virtual time, and a record of every notice the machine
// gives it.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/bios_clock.h"
#include "pc/frame_clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/speaker.h"

namespace pctest {

struct SpeakerEvent {
  pc::Nanos t;
  pc::SpeakerState state;
};

class RecordingHost : public pc::Host {
 public:
  pc::Nanos now() override { return now_; }
  void waitUntil(pc::Nanos until) override {
    ++waits;
    if (until > now_) now_ = until;
  }
  void keyboardEmpty() override { ++emptyPolls; }
  void frameStarted(uint64_t n) override { frames.push_back({n, now_}); }
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& s) override { speaker.push_back({t, s}); }

  struct Frame {
    uint64_t number;
    pc::Nanos at;
  };
  pc::Nanos now_ = 0;
  int waits = 0;
  int emptyPolls = 0;
  std::vector<Frame> frames;
  std::vector<SpeakerEvent> speaker;
};

// Installs a fresh recording host and puts the clock, keyboard and speaker back to power-on.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::setHost(&host);
    pc::setRetraceAvailable(true);
    pc::resetFrameClock();
    pc::keyboardClear();
    pc::resetSpeaker();
    pc::setTickCountAtPowerOn(0);
    host.speaker.clear();
  }
  void TearDown() override { pc::setHost(nullptr); }
  RecordingHost host;
};

}  // namespace pctest
