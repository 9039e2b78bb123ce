// The tests' host: a virtual clock that moves only when the machine waits, and a record of every
// notice the machine gives it. A test that needs its host to act (type keys, move the mouse,
// capture pictures) derives from it and calls these first.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace support {

class RecordingHost : public pc::Host {
 public:
  pc::Nanos now() override { return now_; }
  void waitUntil(pc::Nanos until) override {
    ++waits;
    if (until > now_) now_ = until;
  }
  void keyboardEmpty() override { ++emptyPolls; }
  void frameStarted(uint64_t n) override { frames.push_back({n, now_}); }
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& s) override {
    speaker.push_back({t, s});
  }

  struct Frame {
    uint64_t number;
    pc::Nanos at;
  };
  pc::Nanos now_ = 0;
  int waits = 0;
  int emptyPolls = 0;
  std::vector<Frame> frames;
  std::vector<pc::SpeakerChange> speaker;
};

}  // namespace support
