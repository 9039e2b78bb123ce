// Turning the speaker changes of a whole run into a WAV file.
#pragma once
#include <string>
#include <vector>

#include "pc/host_api.h"

namespace host {

constexpr int kRecordingSampleRate = 48000;

// Renders machine time 0 to `end` at 48 kHz through the band-limited square-wave synthesizer and
// writes it as a mono 16-bit WAV file. `changes` are in time order.
bool writeSpeakerRecording(const std::string& path, const std::vector<pc::SpeakerChange>& changes,
                           pc::Nanos end, std::string& error);

}  // namespace host
