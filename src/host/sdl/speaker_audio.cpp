#include "host/sdl/speaker_audio.h"

#include <cstdlib>

namespace host::sdl {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
// Beyond this the device's time and the machine's are simply set together again.
constexpr int64_t kResyncNanos = 50000000;
// Smaller differences are taken up by this fraction per block.
constexpr int64_t kSlewDivisor = 32;

}  // namespace

SpeakerAudio::SpeakerAudio(int sampleRate, pc::Nanos latency)
    : synth_(sampleRate), sampleRate_(sampleRate), latency_(latency) {}

void SpeakerAudio::speakerChanged(pc::Nanos t, const pc::SpeakerState& state) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (count_ == kQueue) {  // the device has not asked for a long while: forget the oldest
    head_ = (head_ + 1) % kQueue;
    --count_;
  }
  queue_[(head_ + count_) % kQueue] = pc::SpeakerChange{t, state};
  ++count_;
}

// A jump drops the stretch of machine time it passes over. It is made only where that loses
// nothing: the speaker is silent, and no change still to be heard lies in the stretch. A tone
// under way, or changes that came while the device was late, are played out whole (their spacing
// kept, later by the device's delay) and the jump follows in the next quiet.
bool SpeakerAudio::mayJumpTo(int64_t machineTime) const {
  return !sounding_ && (count_ == 0 || static_cast<int64_t>(queue_[head_].t) >= machineTime);
}

void SpeakerAudio::fill(int16_t* out, size_t count, pc::Nanos machineNow) {
  const auto synthStart = static_cast<int64_t>(synth_.renderedUntil());
  const auto blockNanos = static_cast<int64_t>(count) * kNanosPerSecond / sampleRate_;
  // The block should begin `latency` before the machine's present.
  const int64_t wanted =
      static_cast<int64_t>(machineNow) - static_cast<int64_t>(latency_) - synthStart;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_ ||
        (std::llabs(wanted - offset_) > kResyncNanos && mayJumpTo(synthStart + wanted))) {
      offset_ = wanted;
      started_ = true;
    } else {
      offset_ += (wanted - offset_) / kSlewDivisor;
    }
    while (count_ > 0 &&
           static_cast<int64_t>(queue_[head_].t) < synthStart + blockNanos + offset_) {
      const pc::SpeakerChange& c = queue_[head_];
      // A change that comes too late for its place (the machine ran late: it was handed over
      // after the device had played past it) sounds at the start of this block, and the device's
      // time goes back with it, so that the changes after it keep their spacing: a tone made
      // late is heard late, but whole, its pitches at their lengths. The lateness is taken up
      // as any other difference is.
      int64_t s = static_cast<int64_t>(c.t) - offset_;
      if (s < synthStart) {
        s = synthStart;
        offset_ = static_cast<int64_t>(c.t) - synthStart;
      }
      auto synthTime = static_cast<pc::Nanos>(s);
      if (synthTime < lastSynthChange_) synthTime = lastSynthChange_;
      synth_.change(synthTime, c.state);
      lastSynthChange_ = synthTime;
      sounding_ = c.state.sounding;
      head_ = (head_ + 1) % kQueue;
      --count_;
    }
  }
  synth_.render(out, count);
}

}  // namespace host::sdl
