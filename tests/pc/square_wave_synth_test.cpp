// The speaker's square wave rendered to samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "pc/speaker.h"

namespace {

using pc::Nanos;
using pc::SpeakerState;
using pc::SquareWaveSynth;

constexpr int kRate = 48000;
constexpr Nanos kSecond = 1'000'000'000;

SpeakerState sounding(uint16_t divisor) { return SpeakerState{true, divisor}; }
SpeakerState silent(uint16_t divisor = 1331) { return SpeakerState{false, divisor}; }

std::vector<int16_t> renderAll(SquareWaveSynth& synth, size_t count) {
  std::vector<int16_t> out(count);
  synth.render(out.data(), out.size());
  return out;
}

// Sign changes between samples from..to, ignoring exact zeros.
int signChanges(const std::vector<int16_t>& s, size_t from, size_t to) {
  int changes = 0;
  int last = 0;
  for (size_t i = from; i < to; ++i) {
    const int sign = (s[i] > 0) - (s[i] < 0);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

// Amplitude of the component at `hz` (Hann-windowed Goertzel), relative to full scale 1.
double amplitudeAt(const std::vector<int16_t>& s, size_t from, size_t count, double hz) {
  const double w = 2.0 * M_PI * hz / kRate;
  double re = 0.0, im = 0.0, windowSum = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(count));
    const double v = s[from + i] / 32767.0 * hann;
    re += v * std::cos(w * static_cast<double>(i));
    im -= v * std::sin(w * static_cast<double>(i));
    windowSum += hann;
  }
  return 2.0 * std::hypot(re, im) / windowSum;
}

TEST(SquareWaveSynthTest, ToneOfDivisor1331SoundsAt896Hz) {
  SquareWaveSynth synth(kRate);
  synth.change(0, sounding(1331));
  const auto s = renderAll(synth, kRate + 1000);
  const double expected = 1193182.0 / 1331;  // 896.4 Hz
  const double measured = signChanges(s, 1000, 1000 + kRate) / 2.0;
  EXPECT_NEAR(measured, expected, expected * 0.01);
  // Full swing of the volume asked for, and no more than the band-limited step's overshoot.
  const auto [lo, hi] = std::minmax_element(s.begin() + 1000, s.end());
  EXPECT_GE(*hi, 8000);
  EXPECT_LE(*hi, 9600);
  EXPECT_LE(*lo, -8000);
  EXPECT_GE(*lo, -9600);
}

TEST(SquareWaveSynthTest, SwitchingOnStartsHighAndOffFallsToExactSilence) {
  SquareWaveSynth synth(kRate);
  synth.change(kSecond / 100, sounding(1331));  // sample 480
  synth.change(kSecond / 10, silent());          // sample 4800
  synth.change(kSecond / 5, silent(665));        // a new pitch while silent changes nothing
  const auto s = renderAll(synth, 20000);
  const int delay = SquareWaveSynth::kDelaySamples;
  for (int i = 0; i < 480; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_GT(s[480 + delay + 4], 4000);  // the first half wave is the high one
  for (int i = 4800 + 2 * delay + 2; i < 20000; ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(SquareWaveSynthTest, HighTonesDoNotFoldBackIntoTheAudibleRange) {
  // Divisor 60: 19,886 Hz, below half the sample rate. Its odd harmonics lie far above it; a wave
  // sampled directly would show them folded back to 11,659 Hz and 3,430 Hz.
  SquareWaveSynth synth(kRate);
  synth.change(0, sounding(60));
  const auto s = renderAll(synth, kRate);
  const double f = 1193182.0 / 60;
  const double fundamental = amplitudeAt(s, 1000, 24000, f);
  EXPECT_GT(fundamental, 0.05);
  for (const double alias : {3 * f - kRate, 2.0 * kRate - 5 * f, 7 * f - 3.0 * kRate}) {
    SCOPED_TRACE(alias);
    EXPECT_LT(amplitudeAt(s, 1000, 24000, alias), fundamental / 100);  // 40 dB down
  }
}

TEST(SquareWaveSynthTest, ToneAboveHalfTheSampleRateIsSilent) {
  for (const uint16_t divisor : std::initializer_list<uint16_t>{1, 2, 20, 49}) {
    SquareWaveSynth synth(kRate);
    synth.change(0, sounding(divisor));
    const auto s = renderAll(synth, 4800);
    double energy = 0.0;
    for (const int16_t v : s) energy += static_cast<double>(v) * v;
    EXPECT_EQ(energy, 0.0) << divisor;
  }
}

TEST(SquareWaveSynthTest, DivisorZeroCountsAs65536) {
  SquareWaveSynth synth(kRate);
  synth.change(0, sounding(0));
  const auto s = renderAll(synth, 2 * kRate + 100);
  EXPECT_NEAR(signChanges(s, 100, 100 + 2 * kRate) / 4.0, 1193182.0 / 65536, 0.5);  // 18.2 Hz
}

TEST(SquareWaveSynthTest, NewPitchWhileSoundingKeepsThePhase) {
  // Halfway through a half wave of divisor 2662 (2.49 ms half waves), switch to 1331: the half wave
  // then ends after half of the new length, with no short spike.
  SquareWaveSynth synth(kRate);
  synth.change(0, sounding(2662));
  const Nanos halfWave2662 = Nanos{2662} * kSecond / 1193182 / 2;
  synth.change(halfWave2662 * 7 / 2, sounding(1331));  // in the middle of the fourth half wave
  const auto s = renderAll(synth, 4800);
  std::vector<int> crossings;
  for (size_t i = 2 * SquareWaveSynth::kDelaySamples + 1; i < s.size(); ++i) {
    if ((s[i - 1] > 0) != (s[i] > 0)) crossings.push_back(static_cast<int>(i));
  }
  const double long_ = 2662.0 * kRate / 1193182 / 2, short_ = long_ / 2;  // 53.5 and 26.8
  ASSERT_GE(crossings.size(), 8u);
  for (size_t i = 1; i < crossings.size(); ++i) {
    const int gap = crossings[i] - crossings[i - 1];
    EXPECT_GE(gap, short_ - 1.5) << i;
    EXPECT_LE(gap, long_ + 1.5) << i;
  }
  // The half wave that holds the change lasts half a long one plus half a short one.
  EXPECT_NEAR(crossings[3] - crossings[2], (long_ + short_) / 2, 1.5);
}

TEST(SquareWaveSynthTest, RenderingInPiecesGivesTheSameSamples) {
  // Changes every few milliseconds, given as a host would: each shortly before it falls due.
  std::mt19937 random(7);
  std::vector<std::pair<Nanos, SpeakerState>> changes;
  Nanos t = 0;
  for (int i = 0; i < 200; ++i) {
    t += 1'000'000 + random() % 5'000'000;
    const bool on = random() % 3 != 0;
    changes.push_back({t, SpeakerState{on, static_cast<uint16_t>(200u + random() % 8000u)}});
  }
  const size_t total = static_cast<size_t>(t / (kSecond / kRate)) + 2000;

  SquareWaveSynth whole(kRate);
  for (const auto& [when, state] : changes) whole.change(when, state);
  const auto expected = renderAll(whole, total);

  SquareWaveSynth pieces(kRate);
  std::vector<int16_t> got;
  size_t next = 0;
  while (got.size() < total) {
    const size_t n = std::min<size_t>(1 + random() % 700, total - got.size());
    // Hand over the changes that fall before the end of this piece, as a queue would.
    const Nanos until = static_cast<Nanos>((got.size() + n) * (kSecond / kRate));
    while (next < changes.size() && changes[next].first < until) {
      pieces.change(changes[next].first, changes[next].second);
      ++next;
    }
    std::vector<int16_t> piece(n);
    pieces.render(piece.data(), n);
    got.insert(got.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(got, expected);
}

TEST(SquareWaveSynthTest, SkippingSamplesLeavesWhatFollowsAsRenderingThemWould) {
  // Tones with silences between them, some long enough to settle; each case skips a span that
  // starts `from` samples in and is `count` long, and what comes after must be the same.
  SquareWaveSynth reference(kRate);
  const std::vector<std::pair<Nanos, SpeakerState>> changes = {
      {10'000'000, sounding(1331)}, {40'000'000, silent()},       // 40 ms of tone
      {500'000'000, sounding(600)}, {500'400'000, silent()},      // a click after a long silence
      {501'000'000, sounding(3000)}, {700'000'000, silent()}};
  for (const auto& [t, state] : changes) reference.change(t, state);
  const auto expected = renderAll(reference, kRate);
  const struct {
    const char* what;
    size_t from, count;
  } cases[] = {
      {"a settled silence", 5'000, 10'000},
      {"the silence up to just before a change", 5'000, 24'000 - 5'000 - 1},
      {"a span a change falls in", 5'000, 20'000},
      {"the kernel's tail after switching off", 40 * kRate / 1000 + 3, 20},
      {"part of a tone", 24'100, 500},
      {"from the start", 0, 100},
  };
  for (const auto& c : cases) {
    SquareWaveSynth synth(kRate);
    for (const auto& [t, state] : changes) synth.change(t, state);
    renderAll(synth, c.from);
    synth.skip(c.count);
    const auto rest = renderAll(synth, expected.size() - c.from - c.count);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), expected.begin() + static_cast<long>(c.from + c.count)))
        << c.what;
  }
}

TEST(SquareWaveSynthTest, LateChangeTakesEffectAtOnce) {
  SquareWaveSynth synth(kRate);
  auto s = renderAll(synth, 1000);
  synth.change(kSecond / 1000, sounding(1331));  // sample 48, already rendered
  s = renderAll(synth, 200);
  EXPECT_GT(s[SquareWaveSynth::kDelaySamples + 4], 4000);
}

TEST(SquareWaveSynthTest, RestartDropsQueuedChangesAndStartsSilentAtTheGivenTime) {
  SquareWaveSynth synth(kRate);
  synth.change(0, sounding(1331));
  renderAll(synth, 500);
  synth.change(kSecond, sounding(665));
  synth.restart(5 * kSecond);
  EXPECT_EQ(synth.renderedUntil(), 5 * kSecond);
  synth.change(5 * kSecond + kSecond / 100, sounding(1331));  // 480 samples after the restart
  const auto s = renderAll(synth, 1000);
  for (int i = 0; i < 480; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_GT(s[480 + SquareWaveSynth::kDelaySamples + 4], 4000);
  EXPECT_EQ(synth.renderedUntil(), 5 * kSecond + kSecond / 48);
}

}  // namespace

namespace {

TEST(SquareWaveSynthTest, SamplesUntilCountsWhatIsLeftToRenderBeforeATime) {
  SquareWaveSynth synth(kRate);
  struct Case {
    Nanos t;
    size_t samples;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{20'833, 1}, Case{20'834, 2}, Case{kSecond, 48000}}) {
    EXPECT_EQ(synth.samplesUntil(c.t), c.samples) << c.t;
  }
  renderAll(synth, 1000);
  EXPECT_EQ(synth.samplesUntil(kSecond), 47000u);
  EXPECT_EQ(synth.samplesUntil(kSecond / 100), 0u);  // already rendered
  EXPECT_EQ(synth.renderedUntil(), 1000u * kSecond / kRate);
}

}  // namespace
