// What every window of the program sets up the same way, the game's own window and a guest's:
// the display and sound drivers asked for, the sound device, the names and icon the desktop
// shows, the one-line report when there is no display, and the F12 screenshot.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

namespace host::sdl {

// The video drivers that show a picture to someone (never SDL's invisible off-screen one).
void chooseDisplayDrivers();
// The sound device the speaker is heard on: mono 16-bit samples, at 48 kHz and in blocks of 512
// unless the device wants others, filled by `fill` on the device's own thread. Opened paused.
struct SoundDevice {
  SDL_AudioDeviceID id = 0;  // 0: no sound device (no driver, or none opens); the game is silent
  int sampleRate = 0;
  int64_t blockNanos = 0;  // how long one block the device asks for lasts
};
SoundDevice openSoundDevice(SDL_AudioCallback fill, void* userdata);
// A resizable window of `width` x `height` (the desktop's whole screen when `fullscreen`), with
// the game's icon, hidden until its way of drawing is chosen; nullptr with the reason in `error`
// when none opens.
SDL_Window* openHiddenWindow(const char* title, int width, int height, bool fullscreen,
                             std::string& error);
// The window's class and application id: the desktop entry's name.
void nameTheWindowForTheDesktop();
void reportNoDisplay(const std::string& reason);

// F12: the frame at 4:3, 1280 x 960, into the next free dodevoz-NNN.png of the current folder,
// named on standard output.
void saveScreenshot(const uint32_t* frame, int width, int height);

}  // namespace host::sdl
