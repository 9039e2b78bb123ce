#include "host/sdl/window_setup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "host/support/frame_scaling.h"
#include "host/support/numbered_file.h"
#include "host/support/png_writer.h"
#include "icon_table.h"

namespace host::sdl {
namespace {

constexpr int kShotWidth = 1280;  // F12 screenshots: the 4:3 picture at twice 640 x 480
constexpr int kShotHeight = 960;

constexpr int kSampleRate = 48000;
constexpr int kAudioBlockSamples = 512;

// Without sound hardware ALSA's library fills standard error with complaints before it fails;
// only the sound servers are tried then (a user's SDL_AUDIODRIVER is followed as given).
void chooseAudioDrivers() {
#ifdef __linux__
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (asked != nullptr && *asked != 0) return;
  std::error_code ec;
  if (!std::filesystem::exists("/dev/snd", ec))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
#endif
}

// The game's icon, the picture of the desktop's icons, for the window's title bar and task list.
void setWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; it does not write to them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon::kTablePixels), icon::kTableSize, icon::kTableSize, 32,
      icon::kTableSize * 4, SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;  // a window without its icon is still the game
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

// The window is shown only once its way of drawing is chosen, and it is made ready for the OpenGL
// renderer tried first, so that SDL need not make it again for that renderer (a window shown and
// then replaced would vanish with whatever the desktop had sent it: a close, the first keys).
// Where SDL cannot make an OpenGL window at all (no OpenGL library), the window is made without
// it: the other ways of drawing need none.
SDL_Window* openHiddenWindow(const char* title, int width, int height, bool fullscreen,
                             std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
#ifdef __linux__
  flags |= SDL_WINDOW_OPENGL;
#endif
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window == nullptr && (flags & SDL_WINDOW_OPENGL) != 0) {
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags & ~SDL_WINDOW_OPENGL);
  }
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  setWindowIcon(window);
  return window;
}

SoundDevice openSoundDevice(SDL_AudioCallback fill, void* userdata) {
  chooseAudioDrivers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {};
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBlockSamples;
  want.callback = fill;
  want.userdata = userdata;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (id == 0) return {};
  return {id, have.freq, static_cast<int64_t>(have.samples) * 1'000'000'000 / have.freq};
}

// The video drivers that show a picture to someone, in SDL's own order of preference. SDL would
// otherwise fall back to its invisible off-screen driver when there is no display. Wayland is
// asked only where a Wayland session can be (its library complains aloud otherwise).
void chooseDisplayDrivers() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != 0) return;  // the user's choice stands
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool waylandPossible =
      (wayland != nullptr && *wayland != 0) || (runtime != nullptr && *runtime != 0);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, waylandPossible ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
}

#ifndef DODEVOZ_APP_ID
#define DODEVOZ_APP_ID "dodevoz"
#endif

// The window's class on X11 and its application id on Wayland are the name of the game's desktop
// entry, so that the desktop shows the entry's name and icon for the window. SDL reads them from
// these variables; a user's own choice stands.
void nameTheWindowForTheDesktop() {
  ::setenv("SDL_VIDEO_X11_WMCLASS", DODEVOZ_APP_ID, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", DODEVOZ_APP_ID, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "DODEVOZ");
}

void reportNoDisplay(const std::string& reason) {
  std::string line = reason;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "dodevoz: no display available (" << line
            << "); run with --headless for a run without a window" << std::endl;
}

void saveScreenshot(const uint32_t* frame, int width, int height) {
  std::string name, error;
  std::FILE* file = createNumberedFile("dodevoz", {"png"}, "png", name, error);
  if (file == nullptr) {
    if (name.empty()) {
      std::cerr << "dodevoz: no free screenshot name (" << numberedName("dodevoz", 1, "png")
                << " to " << numberedName("dodevoz", kMaxFileNumber, "png") << ")\n";
    } else {
      std::cerr << "dodevoz: cannot write " << name << ": " << error << '\n';
    }
    return;
  }
  std::vector<uint32_t> picture(static_cast<size_t>(kShotWidth) * kShotHeight);
  scaleFrame(frame, width, height, picture.data(), kShotWidth, kShotHeight);
  bool written = writePng(file, picture.data(), kShotWidth, kShotHeight, error);
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  if (!written) {
    std::cerr << "dodevoz: cannot write " << name << ": " << error << '\n';
    return;
  }
  std::cout << "dodevoz: saved a screenshot to " << name << std::endl;
}

}  // namespace host::sdl
