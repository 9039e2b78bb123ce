// What every window of the program sets up the same way, the game's own window and a guest's:
// the display and sound drivers asked for, the names and icon the desktop shows, the one-line
// report when there is no display, and the F12 screenshot.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

namespace host::sdl {

// The video drivers that show a picture to someone (never SDL's invisible off-screen one).
void chooseDisplayDrivers();
// The sound drivers worth trying on this machine.
void chooseAudioDrivers();
// The window's class and application id: the desktop entry's name.
void nameTheWindowForTheDesktop();
void setWindowIcon(SDL_Window* window);
void reportNoDisplay(const std::string& reason);

// F12: the frame at 4:3, 1280 x 960, into the next free dodevoz-NNN.png of the current folder,
// named on standard output.
void saveScreenshot(const uint32_t* frame, int width, int height);

}  // namespace host::sdl
