// The window's sound: the speaker's changes are heard a fixed latency after the machine made
// them, however the sound device's requests fall.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/sdl/speaker_audio.h"

namespace host::sdl {
namespace {

constexpr int kRate = 48000;
constexpr size_t kBlock = 512;
constexpr pc::Nanos kBlockNanos = kBlock * 1'000'000'000ull / kRate;  // 10.67 ms
constexpr pc::Nanos kLatency = 15'000'000;
constexpr pc::Nanos kMs = 1'000'000;

constexpr pc::SpeakerState kTone{true, 1193};  // about 1000 Hz
constexpr pc::SpeakerState kSilence{false, 1193};

bool audible(const std::vector<int16_t>& block) {
  for (int16_t s : block) {
    if (std::abs(s) > 100) return true;
  }
  return false;
}

// Asks for blocks as a device would, block i at the machine time `requestAt(i)`, with the
// speaker switched on at machine time `toneAt` (announced when the machine gets there). Returns
// the index of the first sample of the tone (0 when none came).
template <typename RequestTime>
size_t firstToneSample(pc::Nanos toneAt, RequestTime requestAt) {
  SpeakerAudio audio(kRate, kLatency);
  std::vector<int16_t> block(kBlock);
  bool announced = false;
  for (size_t i = 0; i < 400; ++i) {
    const pc::Nanos now = requestAt(i);
    if (!announced && now >= toneAt) {
      audio.speakerChanged(toneAt, kTone);
      announced = true;
    }
    audio.fill(block.data(), kBlock, now);
    for (size_t k = 0; k < kBlock; ++k) {
      if (std::abs(block[k]) > 100) return i * kBlock + k;
    }
  }
  return 0;
}

pc::Nanos samplesToNanos(size_t n, double clock = 1.0) {
  return static_cast<pc::Nanos>(static_cast<double>(n) * 1e9 / kRate * clock);
}

TEST(WindowAudio, ToneIsHeardOneFrameAfterTheMachinePlaysIt) {
  // The device asks for each block just as it starts to play it, from machine time 3 ms on.
  const pc::Nanos start = 3 * kMs;
  const pc::Nanos toneAt = 500 * kMs;
  const size_t n = firstToneSample(toneAt, [&](size_t i) { return start + samplesToNanos(i * kBlock); });
  ASSERT_GT(n, 0u);
  const pc::Nanos heard = start + samplesToNanos(n);
  // The band-limited step begins a few samples before its middle.
  EXPECT_NEAR(static_cast<double>(heard) - toneAt, static_cast<double>(kLatency), 0.5e6);
}

TEST(WindowAudio, UnevenRequestsKeepTheLatency) {
  // The device asks for two blocks at once and then waits two blocks, and its clock runs 0.1 %
  // fast against the machine's.
  const pc::Nanos start = 5 * kMs;
  const double clock = 0.999;
  const pc::Nanos toneAt = 2000 * kMs;
  const size_t n = firstToneSample(toneAt, [&](size_t i) {
    return start + samplesToNanos((i / 2) * 2 * kBlock, clock);
  });
  ASSERT_GT(n, 0u);
  const pc::Nanos heard = start + samplesToNanos(n, clock);
  EXPECT_NEAR(static_cast<double>(heard) - toneAt, static_cast<double>(kLatency),
              static_cast<double>(kBlockNanos));
}

TEST(WindowAudio, AfterAStallTheSoundCatchesUpWithTheMachine) {
  // The device stops for 2 seconds after block 40 (a busy system); a tone afterwards is heard
  // with the usual latency, not 2 seconds late.
  const pc::Nanos stall = 2000 * kMs;
  auto playTime = [&](size_t n) { return samplesToNanos(n) + (n >= 40 * kBlock ? stall : 0); };
  const pc::Nanos toneAt = 2600 * kMs;
  const size_t n = firstToneSample(toneAt, [&](size_t i) { return playTime(i * kBlock); });
  ASSERT_GT(n, 0u);
  EXPECT_NEAR(static_cast<double>(playTime(n)) - toneAt, static_cast<double>(kLatency), 0.5e6);
}

TEST(WindowAudio, ToneEndsWhereTheMachineEndsIt) {
  // One frame of tone: 14 ms on, then off; the rendered sound lasts as long.
  SpeakerAudio audio(kRate, kLatency);
  std::vector<int16_t> block(kBlock);
  std::vector<int16_t> all;
  audio.speakerChanged(100 * kMs, kTone);
  audio.speakerChanged(114 * kMs, kSilence);
  for (int i = 0; i < 30; ++i) {
    audio.fill(block.data(), kBlock, kLatency + i * kBlockNanos);
    all.insert(all.end(), block.begin(), block.end());
  }
  size_t first = all.size(), last = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    if (std::abs(all[k]) > 100) {
      if (first == all.size()) first = k;
      last = k;
    }
  }
  ASSERT_LT(first, all.size());
  EXPECT_NEAR(static_cast<double>(last - first), 0.014 * kRate, 40.0);
  EXPECT_FALSE(audible(std::vector<int16_t>(all.end() - 1000, all.end())));
}

}  // namespace
}  // namespace host::sdl
