#include "host/sdl/sound_device_rest.h"

#include <cstring>

namespace host::sdl {
namespace {

// Far longer than the device's latency and block: every sound has been played out by then.
constexpr pc::Nanos kRestAfter = 1'000'000'000;

// The audio drivers whose device thread is SDL's own, the one that calls the callback.
bool sdlRunsTheCallback() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver == nullptr) return false;
  for (const char* name : {"alsa", "pulseaudio", "dsp", "sndio", "disk", "dummy"}) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

}  // namespace

SoundDeviceRest::SoundDeviceRest(SDL_AudioDeviceID device)
    : device_(device), mayRest_(sdlRunsTheCallback()) {}

SoundDeviceRest::~SoundDeviceRest() {
  if (resting_) SDL_UnlockAudioDevice(device_);
}

void SoundDeviceRest::speakerChanged(pc::Nanos t, bool sounding) {
  sounding_ = sounding;
  lastChange_ = t;
  if (!resting_) return;
  resting_ = false;
  SDL_UnlockAudioDevice(device_);
}

void SoundDeviceRest::restIfSilent(pc::Nanos now) {
  if (!mayRest_ || resting_ || sounding_ || now < lastChange_ + kRestAfter) return;
  SDL_LockAudioDevice(device_);
  resting_ = true;
}

}  // namespace host::sdl
