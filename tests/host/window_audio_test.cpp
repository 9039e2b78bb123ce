// The window's sound: the speaker's changes are heard a fixed latency after the machine made
// them, however the sound device's requests fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

// A blip as the game makes it: a low tone, then a high one, each about a frame.
const pc::SpeakerChange kBlip[] = {{500 * kMs, {true, 6655}},
                                   {512 * kMs, kSilence},
                                   {512 * kMs, {true, 1331}},
                                   {529 * kMs, kSilence}};

// Where a sound sounds, and how many of its half periods (the spans between sign changes of
// the square wave) are at the blip's low and high pitches.
struct Blip {
  size_t first = 0, last = 0;
  int lowHalves = 0, highHalves = 0;
};
Blip blipIn(const std::vector<int16_t>& all) {
  Blip blip;
  blip.first = all.size();
  std::vector<size_t> changes;
  int sign = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    if (std::abs(all[k]) > 100) {
      blip.first = std::min(blip.first, k);
      blip.last = k;
    }
    const int now = all[k] > 2000 ? 1 : all[k] < -2000 ? -1 : 0;
    if (now != 0 && sign != 0 && now != sign) changes.push_back(k);
    if (now != 0) sign = now;
  }
  for (size_t k = 1; k < changes.size(); ++k) {
    const double half = static_cast<double>(changes[k] - changes[k - 1]);
    blip.lowHalves += std::abs(half - 48000.0 * 6655 / 1193182 / 2) < 3;
    blip.highHalves += std::abs(half - 48000.0 * 1331 / 1193182 / 2) < 1.5;
  }
  return blip;
}

// The blip is there, both its pitches at length, and quiet after it.
Blip expectBlipWhole(const std::vector<int16_t>& all) {
  const Blip heard = blipIn(all);
  EXPECT_LT(heard.first, all.size()) << "the blip was lost";
  EXPECT_GE(heard.lowHalves, 2) << "the low tone was cut";
  EXPECT_GE(heard.highHalves, 20) << "the high tone was cut";
  EXPECT_FALSE(audible(std::vector<int16_t>(all.end() - 1000, all.end())));
  return heard;
}

TEST(WindowAudio, ToneIsHeardOneFrameAfterTheMachinePlaysIt) {
  // The device asks for each block just as it starts to play it, from machine time 3 ms on.
  const pc::Nanos start = 3 * kMs;
  const pc::Nanos toneAt = 500 * kMs;
  const size_t n =
      firstToneSample(toneAt, [&](size_t i) { return start + samplesToNanos(i * kBlock); });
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
  const size_t n = firstToneSample(
      toneAt, [&](size_t i) { return start + samplesToNanos((i / 2) * 2 * kBlock, clock); });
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

// A blip (a low tone, then a high one, each about a frame) made while the device was late: it
// stopped for a tenth of a second just before the blip and asks again once the blip is over.
// The blip is played whole when the device comes back, both pitches at their lengths, rather
// than squeezed into the first sample of a block by a jump to the present; the jump waits for the
// quiet after it.
TEST(WindowAudio, ASoundMadeWhileTheDeviceWasLateIsPlayedWhole) {
  SpeakerAudio audio(kRate, kLatency);
  std::vector<int16_t> block(kBlock), all;
  const pc::Nanos stallFrom = 480 * kMs, stall = 100 * kMs;
  for (const pc::SpeakerChange& c : kBlip) audio.speakerChanged(c.t, c.state);
  for (size_t i = 0; i < 120; ++i) {
    pc::Nanos now = samplesToNanos(i * kBlock);
    if (now >= stallFrom) now += stall;
    audio.fill(block.data(), kBlock, now);
    all.insert(all.end(), block.begin(), block.end());
  }
  const Blip heard = expectBlipWhole(all);
  // The device's lateness is taken up by a little at each block meanwhile, so the blip may come
  // out a little shorter than its 29 ms, never squeezed.
  EXPECT_GT(static_cast<double>(heard.last - heard.first), 0.020 * kRate);
}

// The same blip from a machine that ran late (a busy computer kept the game from running): its
// low tone is handed over in time, the changes after it all at once, when the machine caught up,
// after the device had played past their places. They sound late, but keep their spacing: the
// high tone at its length, not squeezed into the first sample of a block together with the
// silence after it.
TEST(WindowAudio, ASoundMadeWhileTheMachineRanLateIsPlayedWhole) {
  SpeakerAudio audio(kRate, kLatency);
  std::vector<int16_t> block(kBlock), all;
  const pc::Nanos lateBy = 40 * kMs;
  size_t handedOver = 0;
  for (size_t i = 0; i < 120; ++i) {
    const pc::Nanos now = samplesToNanos(i * kBlock);
    while (handedOver < std::size(kBlip) &&
           now >= (handedOver == 0 ? kBlip[0].t : kBlip[std::size(kBlip) - 1].t + lateBy)) {
      audio.speakerChanged(kBlip[handedOver].t, kBlip[handedOver].state);
      ++handedOver;
    }
    audio.fill(block.data(), kBlock, now);
    all.insert(all.end(), block.begin(), block.end());
  }
  expectBlipWhole(all);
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
