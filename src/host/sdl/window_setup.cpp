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

}  // namespace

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
