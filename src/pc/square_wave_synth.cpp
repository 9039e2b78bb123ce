// The speaker's square wave, rendered as band-limited steps.
//
// The wave is a level of -1, 0 or +1 that changes in steps: at each edge of the oscillation and
// when the speaker is switched on or off. Each step is laid down as a copy of the band-limited
// unit step (a windowed sinc, integrated) at its exact sub-sample position, in the form of
// increments to the samples it touches; a running sum of the increments is the output. This is
// what keeps a high tone clean, where sampling the wave directly would fold its harmonics back
// into the audible range.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "pc/speaker.h"

namespace pc {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNanosPerSecond = 1e9;
constexpr double kCutoff = 0.41;  // of the sample rate: the passband ends near 0.33, stop at 0.5

// The windowed sinc at t samples from the centre, half-width `half` samples.
double kernel(double t, double half) {
  const double x = 2.0 * kCutoff * t;
  const double sinc = x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
  const double window = 0.42 + 0.5 * std::cos(kPi * t / half) + 0.08 * std::cos(2.0 * kPi * t / half);
  return 2.0 * kCutoff * sinc * window;
}

}  // namespace

SquareWaveSynth::SquareWaveSynth(int sampleRate) : sampleRate_(sampleRate) {
  // The unit step on a grid of kPhases points a sample from -kDelaySamples to +kDelaySamples,
  // integrated by Simpson's rule and scaled to end at exactly 1.
  constexpr int kGrid = kTaps * kPhases;
  constexpr int kSub = 8;
  const double half = kDelaySamples;
  double step[kGrid + 1];
  step[0] = 0.0;
  for (int i = 0; i < kGrid; ++i) {
    const double a = -half + static_cast<double>(i) / kPhases;
    const double h = 1.0 / (kPhases * kSub);
    double sum = 0.0;
    for (int k = 0; k < kSub; ++k) {
      const double t = a + k * h;
      sum += h / 6.0 * (kernel(t, half) + 4.0 * kernel(t + h / 2, half) + kernel(t + h, half));
    }
    step[i + 1] = step[i] + sum;
  }
  const double total = step[kGrid];
  // Increment j of a step at sub-sample position p / kPhases: S(j - D - u) - S(j - 1 - D - u),
  // where grid point i stands for -D + i / kPhases.
  auto stepAt = [&](int i) { return i <= 0 ? 0.0 : i >= kGrid ? 1.0 : step[i] / total; };
  for (int p = 0; p <= kPhases; ++p) {
    for (int j = 0; j < kStepTaps; ++j) {
      stepTable_[p][j] = stepAt(j * kPhases - p) - stepAt((j - 1) * kPhases - p);
    }
  }
}

void SquareWaveSynth::restart(Nanos start) {
  std::fill(std::begin(ring_), std::end(ring_), 0.0);
  head_ = count_ = 0;
  start_ = start;
  samplesDone_ = 0;
  current_ = SpeakerState{};
  level_ = nextEdge_ = halfPeriod_ = output_ = 0.0;
  lastStepSample_ = 0;
}

void SquareWaveSynth::change(Nanos t, const SpeakerState& state) {
  if (count_ == kQueue) {
    // Full (nobody has rendered for a long while): the newest change stands for the last one
    // queued, so at least the speaker ends in the right state.
    queue_[(head_ + count_ - 1) % kQueue].state = state;
    return;
  }
  queue_[(head_ + count_) % kQueue] = SpeakerChange{t, state};
  ++count_;
}

Nanos SquareWaveSynth::renderedUntil() const {
  return start_ + static_cast<Nanos>(static_cast<unsigned __int128>(samplesDone_) * 1'000'000'000u /
                                     static_cast<unsigned>(sampleRate_));
}

size_t SquareWaveSynth::samplesUntil(Nanos t) const {
  if (t <= start_) return 0;
  // The first sample at or after t.
  const unsigned __int128 q = static_cast<unsigned __int128>(t - start_) * static_cast<unsigned>(sampleRate_);
  const auto first = static_cast<uint64_t>((q + 999'999'999u) / 1'000'000'000u);
  return first > samplesDone_ ? static_cast<size_t>(first - samplesDone_) : 0;
}

double SquareWaveSynth::samplePosition(Nanos t) const {
  if (t <= start_) return 0.0;
  const unsigned __int128 q = static_cast<unsigned __int128>(t - start_) * static_cast<unsigned>(sampleRate_);
  const auto whole = static_cast<uint64_t>(q / 1'000'000'000u);
  const auto rest = static_cast<uint64_t>(q % 1'000'000'000u);
  return static_cast<double>(whole) + static_cast<double>(rest) / kNanosPerSecond;
}

double SquareWaveSynth::halfPeriodSamples(uint16_t divisor) const {
  const double count = divisor == 0 ? 65536.0 : divisor;
  return count * sampleRate_ / (2.0 * kTimerInputHz);
}

void SquareWaveSynth::addStep(double at, double height) {
  const double whole = std::floor(at);
  const auto n0 = static_cast<uint64_t>(whole);
  const auto phase = static_cast<int>(std::lround((at - whole) * kPhases));
  const double* increments = stepTable_[phase];
  for (int j = 0; j < kStepTaps; ++j) ring_[(n0 + j) % kRing] += height * increments[j];
  lastStepSample_ = n0;
}

void SquareWaveSynth::apply(const SpeakerState& state, double at) {
  double halfPeriod = state.sounding ? halfPeriodSamples(state.divisor) : 0.0;
  if (halfPeriod < 1.0) halfPeriod = 0.0;  // above half the sample rate: nothing to hear
  if (halfPeriod == 0.0) {
    if (level_ != 0.0) addStep(at, -level_);
    level_ = 0.0;
  } else if (halfPeriod_ == 0.0) {
    // Switched on: the timer restarts its count with the output high.
    addStep(at, 1.0 - level_);
    level_ = 1.0;
    nextEdge_ = at + halfPeriod;
  } else {
    // A new pitch while sounding keeps the phase: the same part of the half wave remains.
    nextEdge_ = at + (nextEdge_ - at) / halfPeriod_ * halfPeriod;
  }
  halfPeriod_ = halfPeriod;
  current_ = state;
}

void SquareWaveSynth::skip(size_t count) {
  // Settled: silent, every increment of the last step added in, the running sum cleared.
  const bool settled = level_ == 0.0 && halfPeriod_ == 0.0 && output_ == 0.0 &&
                       samplesDone_ > lastStepSample_ + kStepTaps + 1;
  const bool changeDue = count_ > 0 &&
                         samplePosition(queue_[head_].t) < static_cast<double>(samplesDone_ + count);
  if (settled && !changeDue) {
    samplesDone_ += count;
    return;
  }
  int16_t scratch[256];
  while (count > 0) {
    const size_t n = std::min(count, std::size(scratch));
    render(scratch, n);
    count -= n;
  }
}

void SquareWaveSynth::render(int16_t* out, size_t count, int16_t volume) {
  for (size_t i = 0; i < count; ++i) {
    const uint64_t n = samplesDone_;
    const double here = static_cast<double>(n);
    const double end = here + 1.0;
    // Every change and every edge that falls within this sample, in time order.
    for (;;) {
      const double changeAt = count_ > 0 ? std::max(samplePosition(queue_[head_].t), here) : end;
      const double edgeAt = halfPeriod_ > 0.0 ? nextEdge_ : end;
      if (changeAt < end && changeAt <= edgeAt) {
        apply(queue_[head_].state, changeAt);
        head_ = (head_ + 1) % kQueue;
        --count_;
      } else if (edgeAt < end) {
        addStep(edgeAt, -2.0 * level_);
        level_ = -level_;
        nextEdge_ += halfPeriod_;
      } else {
        break;
      }
    }
    output_ += ring_[n % kRing];
    ring_[n % kRing] = 0.0;
    // Once a silence has settled, clear the rounding left in the running sum.
    if (level_ == 0.0 && n > lastStepSample_ + kStepTaps) output_ = 0.0;
    const double sample = std::round(output_ * volume);
    out[i] = static_cast<int16_t>(std::clamp(sample, -32768.0, 32767.0));
    ++samplesDone_;
  }
}

}  // namespace pc
