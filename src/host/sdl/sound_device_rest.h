// The sound device at rest through a long silence.
//
// The device asks for its next block of samples a hundred times a second or so, silent or not.
// Once the speaker has been off for a while (long after its last sound has been played), its
// callback is held back (SDL's device lock), so the device's thread sleeps instead of asking for
// silence; the speaker's next change lets it go on at once. The device then simply takes up the
// present again (speaker_audio.h), and every sound is still heard as long and at the same delay.
//
// Only where SDL's own thread asks for the samples: a sound server's thread that runs the callback
// itself (PipeWire's) must not be held, and the device is left to run there.
#pragma once
#include <SDL.h>

#include "pc/host_api.h"

namespace host::sdl {

class SoundDeviceRest {
 public:
  explicit SoundDeviceRest(SDL_AudioDeviceID device);
  ~SoundDeviceRest();  // the device goes on: it must not be closed while held
  SoundDeviceRest(const SoundDeviceRest&) = delete;
  SoundDeviceRest& operator=(const SoundDeviceRest&) = delete;

  // The speaker changed at machine time t: a device at rest goes on.
  void speakerChanged(pc::Nanos t, bool sounding);
  // The machine is about to sleep at machine time `now`: the device rests if the speaker has
  // been silent long enough.
  void restIfSilent(pc::Nanos now);
  bool resting() const { return resting_; }

 private:
  SDL_AudioDeviceID device_;
  bool mayRest_;
  bool resting_ = false;
  bool sounding_ = false;
  pc::Nanos lastChange_ = 0;
};

}  // namespace host::sdl
