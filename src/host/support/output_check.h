// Checking, before the game starts, that every file the run is to write can be created: a run
// that plays for minutes and then cannot save its result is worse than one that refuses at once.
#pragma once
#include <string>

namespace host {

// True when `path` can be written: its folder exists, is a folder and a file can be made in it
// (tried, and the trial file removed), and the path is not itself a folder or a file that cannot
// be written. Otherwise a one-line reason naming `what` (the option or script line that asked
// for the file).
bool checkOutputPath(const std::string& path, const std::string& what, std::string& error);

}  // namespace host
