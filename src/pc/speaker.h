// Timer channel 2 and the speaker gate (ports 42h, 43h, 61h), and the square wave they make.
//
// The speaker sounds a square wave of 1,193,182 / divisor Hz while bits 0 and 1 of port 61h are
// both set. Every change is time-stamped with machine time and handed to the host, which renders
// it to audio samples with SquareWaveSynth.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/machine.h"

namespace pc {

constexpr double kTimerInputHz = 1193182.0;

void timerPortOut(uint16_t port, uint8_t value);   // 42h, 43h
void speakerPortOut(uint8_t value);                // 61h
uint8_t speakerPortIn();
SpeakerState speakerState();
void resetSpeaker();

// Turns time-stamped speaker changes into band-limited mono samples. Changes are given in time
// order; render() produces consecutive samples from machine time 0 on.
class SquareWaveSynth {
 public:
  explicit SquareWaveSynth(int sampleRate);
  void change(Nanos t, const SpeakerState& state);
  // Renders the next `count` samples (amplitude `volume` of full scale 32767). Changes stamped
  // after the rendered span stay queued for the next call.
  void render(int16_t* out, size_t count, int16_t volume = 8000);
  Nanos renderedUntil() const;

 private:
  struct Change {
    Nanos t;
    SpeakerState state;
  };
  static constexpr size_t kQueue = 4096;
  Change queue_[kQueue];
  size_t head_ = 0, tail_ = 0;
  int sampleRate_;
  uint64_t samplesDone_ = 0;
  SpeakerState current_{};
  double phase_ = 0.0;  // position within the wave period, 0..1
};

}  // namespace pc
