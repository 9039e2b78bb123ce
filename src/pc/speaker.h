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

// Turns time-stamped speaker changes into band-limited mono samples. Each edge of the square wave
// (and each switch on or off) is placed as a band-limited step at its exact instant, so the tone
// holds no aliases below half the sample rate; a tone above half the sample rate is silent, as no
// part of it could be heard. The output trails machine time by kDelaySamples (a third of a
// millisecond at 48 kHz), the centre of the step's kernel.
//
// Changes are given in time order. render() produces consecutive samples from the start time on
// (machine time 0 unless restarted): sample n takes in the changes up to machine time
// start + (n + 1) / sampleRate and sounds the wave as it was kDelaySamples earlier.
// Neither change() nor render() allocates or locks: a host that calls them from two threads does
// its own locking. The queue holds kQueue changes (a tone makes two), so a host renders as it
// goes, every frame or so, never a whole run at the end.
class SquareWaveSynth {
 public:
  static constexpr int kTaps = 32;              // length of the band-limited step, in samples
  static constexpr int kDelaySamples = kTaps / 2;
  static constexpr size_t kQueue = 4096;          // changes waiting to be rendered

  explicit SquareWaveSynth(int sampleRate);
  void change(Nanos t, const SpeakerState& state);
  // Renders the next `count` samples (amplitude `volume` of full scale 32767). Changes stamped
  // after the rendered span stay queued for the next call; changes stamped before it (late) take
  // effect at its first sample.
  void render(int16_t* out, size_t count, int16_t volume = 8000);
  // Passes over the next `count` samples as render() would, without them: through a silence that
  // has settled, with no change due within them, at once (they would all be 0); else by
  // rendering them.
  void skip(size_t count);
  // The machine time of the next sample to render.
  Nanos renderedUntil() const;
  // How many samples are still to render before machine time t (0 when t is already reached).
  size_t samplesUntil(Nanos t) const;
  // Drops every queued change and starts again in silence, the next sample standing for machine
  // time `start`.
  void restart(Nanos start = 0);

 private:
  static constexpr int kPhases = 64;              // sub-sample positions of a step
  static constexpr int kStepTaps = kTaps + 2;     // samples one step touches
  static constexpr size_t kRing = 64;             // a power of two above kStepTaps

  double samplePosition(Nanos t) const;  // machine time to samples since the start
  double halfPeriodSamples(uint16_t divisor) const;
  void addStep(double at, double height);
  void apply(const SpeakerState& state, double at);

  double stepTable_[kPhases + 1][kStepTaps];  // increments of the band-limited unit step
  double ring_[kRing] = {};                    // increments still to be added, by sample
  SpeakerChange queue_[kQueue];
  size_t head_ = 0, count_ = 0;
  int sampleRate_;
  Nanos start_ = 0;
  uint64_t samplesDone_ = 0;
  SpeakerState current_{};
  double level_ = 0.0;      // the wave's present level: -1, 0 (silent) or +1
  double nextEdge_ = 0.0;   // sample position of the next edge while oscillating
  double halfPeriod_ = 0.0; // samples per half wave; 0 while not oscillating
  double output_ = 0.0;     // the running sum of the increments
  uint64_t lastStepSample_ = 0;
};

}  // namespace pc
