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
  if (synth_ && resting_) {
    // The silence up to here is rendered, to keep the wave's timing, and left out: the page's
    // queue ran dry meanwhile and starts again with this sound, as late as it always plays.
    synth_->skip(synth_->samplesUntil(t));
    resting_ = false;
    wakeAudio();
  }
  sounding_ = state.sounding;
  lastChange_ = t;
  if (synth_) synth_->change(t, state);
}

void SpeakerOutput::feed(pc::Nanos now, bool all) {
  if (!synth_) return;
  size_t pending = synth_->samplesUntil(now);
  // Five milliseconds or more at a time: each hand-over is a message to the audio thread.
  if (pending == 0 || (!all && pending < static_cast<size_t>(sampleRate_ / 200))) return;
  const bool silentSpan = !sounding_ && lastChange_ <= synth_->renderedUntil();
  // A long silence is not handed over at all once the page has had a good part of it.
  if (!resting_ && silentSpan && synth_->renderedUntil() >= lastChange_ + kRestAfter) {
    resting_ = true;
    restAudio();
  }
  if (resting_) {
    synth_->skip(pending);
    return;
  }
  // After a long stretch without a wait (the computer thinking) only the last tenth of a second
  // is worth playing; the rest is rendered, to keep the wave's timing, and left out. After a
  // long silent sleep (the game waiting for the player) only as much silence as the page's
  // queue keeps in hand while the game polls: more would make the next sound late.
  const size_t keep = static_cast<size_t>(silentSpan ? sampleRate_ * 3 / 100 : sampleRate_ / 10);
  if (pending > keep) {
    synth_->skip(pending - keep);
    pending = keep;
  }
  while (pending > 0) {
    const size_t n = std::min(kChunk, pending);
    synth_->render(samples_.data(), n);
    pushSamples(samples_.data(), n);
    pending -= n;
  }
}

}  // namespace host::web
