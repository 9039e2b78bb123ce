// The PC speaker through the page's Web Audio output.
//
// The machine's time-stamped speaker changes go into a SquareWaveSynth at the page's sample rate;
// as machine time passes the host renders the samples up to the present and hands them to the
// page, whose audio output plays them a couple of frames later (speaker.js). Browsers let a page
// make sound only after a key press or a click, so the output starts then; the speaker is silent
// until then. Through a long silence the page's output is suspended (restAudio), and the next
// sound wakes it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc/host_api.h"

namespace host::web {

class SpeakerOutput {
 public:
  // Starts the output at machine time `now`, from the speaker as it is (called while a key press
  // or a click is being handled; later calls do nothing).
  void start(pc::Nanos now);
  bool started() const { return synth_ != nullptr; }
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& state);
  // Renders the samples up to machine time `now` and hands them over, once a few milliseconds
  // have gathered, or `all` of them (before the program sleeps for long). Through a long
  // silence nothing is handed over: the page's output plays silence by itself.
  void feed(pc::Nanos now, bool all = false);
  // Whether the output needs feed() again soon: a sound is playing, or the silence after one
  // has not been handed over long enough for the output to rest.
  bool wantsFeeding() const { return synth_ != nullptr && !resting_; }

 private:
  static constexpr size_t kChunk = 2048;
  // Silence as long as this after the last change is the page's to play (its queue holds less).
  static constexpr pc::Nanos kRestAfter = 250'000'000;

  std::unique_ptr<pc::SquareWaveSynth> synth_;
  int sampleRate_ = 0;
  bool sounding_ = false;
  pc::Nanos lastChange_ = 0;
  bool resting_ = false;
  std::array<int16_t, kChunk> samples_{};
};

}  // namespace host::web
