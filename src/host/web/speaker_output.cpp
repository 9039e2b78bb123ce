#include "host/web/speaker_output.h"

#include <algorithm>

#include "host/web/browser.h"

namespace host::web {

void SpeakerOutput::start(pc::Nanos now) {
  if (sampleRate_ < 0) return;
  if (synth_) {
    startAudio();  // wakes the output if the browser held it back at the first try
    return;
  }
  const int rate = startAudio();
  if (rate <= 0) {
    sampleRate_ = -1;  // the page has no sound; do not ask again
    return;
  }
  sampleRate_ = rate;
  synth_ = std::make_unique<pc::SquareWaveSynth>(rate);
  synth_->restart(now);
  synth_->change(now, pc::speakerState());  // a tone already sounding goes on
}

void SpeakerOutput::speakerChanged(pc::Nanos t, const pc::SpeakerState& state) {
  if (synth_) synth_->change(t, state);
}

void SpeakerOutput::feed(pc::Nanos now) {
  if (!synth_) return;
  size_t pending = synth_->samplesUntil(now);
  // Five milliseconds or more at a time: each hand-over is a message to the audio thread.
  if (pending < static_cast<size_t>(sampleRate_ / 200)) return;
  // After a long stretch without a wait (the computer thinking) only the last tenth of a second
  // is worth playing; the rest is rendered, to keep the wave's timing, and left out.
  const size_t keep = static_cast<size_t>(sampleRate_ / 10);
  while (pending > keep) {
    const size_t n = std::min(kChunk, pending - keep);
    synth_->render(samples_.data(), n);
    pending -= n;
  }
  while (pending > 0) {
    const size_t n = std::min(kChunk, pending);
    synth_->render(samples_.data(), n);
    pushSamples(samples_.data(), n);
    pending -= n;
  }
}

}  // namespace host::web
