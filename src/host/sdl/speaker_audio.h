// The speaker's sound for a real-time audio device.
//
// The machine hands over its time-stamped speaker changes as they happen; the audio device asks
// for blocks of samples from its own thread. Each block is rendered a fixed latency behind the
// machine's present time, so that every change inside it is already known: a change at machine
// time t sounds `latency` after t. The device's clock and the machine's clock drift apart a
// little; small differences are taken up gently, a large one (the device stalled, or started
// late) by jumping to the present, in a quiet moment: a sound is never cut short or squeezed
// into a click by a jump.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "pc/host_api.h"

namespace host::sdl {

class SpeakerAudio {
 public:
  SpeakerAudio(int sampleRate, pc::Nanos latency);

  // Machine side: the speaker changed at machine time t (times never go back).
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& state);

  // Device side: the next `count` samples, asked for when the machine's time is `machineNow`.
  void fill(int16_t* out, size_t count, pc::Nanos machineNow);

  pc::Nanos latency() const { return latency_; }

 private:
  static constexpr size_t kQueue = 1024;

  // Whether the device's time may be set to `machineTime` at once (the lock held).
  bool mayJumpTo(int64_t machineTime) const;

  std::mutex mutex_;
  pc::SpeakerChange queue_[kQueue];
  size_t head_ = 0, count_ = 0;

  // Only the device thread touches these.
  pc::SquareWaveSynth synth_;
  int sampleRate_;
  pc::Nanos latency_;
  bool started_ = false;
  int64_t offset_ = 0;             // machine time minus synth time
  pc::Nanos lastSynthChange_ = 0;  // synth time of the last change handed to the synth
  bool sounding_ = false;          // the last change handed to the synth sounds
};

}  // namespace host::sdl
