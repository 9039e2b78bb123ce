#include "host/headless/speaker_recording.h"

#include <algorithm>
#include <memory>

#include "host/support/wav_writer.h"
#include "pc/host_api.h"

namespace host {

namespace {

constexpr pc::Nanos kNanosPerSecond = 1'000'000'000;

// The number of whole samples that lie before machine time t.
uint64_t samplesBefore(pc::Nanos t) {
  return t / kNanosPerSecond * kRecordingSampleRate +
         t % kNanosPerSecond * kRecordingSampleRate / kNanosPerSecond;
}

}  // namespace

bool writeSpeakerRecording(const std::string& path, const std::vector<pc::SpeakerChange>& changes,
                           pc::Nanos end, std::string& error) {
  WavWriter wav;
  if (!wav.open(path, kRecordingSampleRate, error)) return false;
  // The synthesizer is large (its queue of changes), so it lives on the heap.
  auto synth = std::make_unique<pc::SquareWaveSynth>(kRecordingSampleRate);
  int16_t chunk[4800];
  uint64_t done = 0;
  auto renderTo = [&](uint64_t target) {
    while (done < target) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(target - done, std::size(chunk)));
      synth->render(chunk, n);
      if (!wav.write(chunk, n, error)) return false;
      done += n;
    }
    return true;
  };
  // Each change is handed over once the samples before it are out, so the synthesizer's queue
  // never holds more than the changes of one sample.
  for (const pc::SpeakerChange& c : changes) {
    if (!renderTo(samplesBefore(c.t))) return false;
    synth->change(c.t, c.state);
  }
  if (!renderTo(samplesBefore(end))) return false;
  return wav.close(error);
}

}  // namespace host
