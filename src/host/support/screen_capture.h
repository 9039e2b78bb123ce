// Saving what the emulated screen shows: a screenshot of the current frame, and the print-screen
// key, which the BIOS serves (the game never sees it).
#pragma once
#include <string>

namespace host {

// The current frame as a PNG, one pixel per emulated pixel (640 x 350, 640 x 200, or the text
// mode's own size), the mouse pointer included where it is shown.
bool writeScreenshot(const std::string& path, std::string& error);

// "Prints" the screen into the current folder: in text mode the 80 x 25 characters as UTF-8 lines
// in print-NNN.txt, in the graphics modes the frame as print-NNN.png. NNN counts from 001 and is
// the first number not used by either kind of file, so printouts never overwrite each other.
// Returns the file's name, or an empty string with a one-line reason in `error`.
std::string printScreen(std::string& error);

}  // namespace host
