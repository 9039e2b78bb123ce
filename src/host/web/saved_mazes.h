// The mazes saved on the page: the save command's folder, kept across reloads in the browser's
// storage (saved_mazes.js).
#pragma once
#include <string>

namespace host::web {

// The page's folder for saved mazes, where the save command writes and the load command looks
// first.
constexpr const char* kSavedMazeFolder = "/saved";

// Makes the folder and fills it with the mazes the browser kept; returns when that is done.
void restoreSavedMazes();
// Keeps a maze the save command has put in place, and offers it as a download (a
// SavedFileListener of the DOS file services).
void keepSavedMaze(const std::string& folder, const std::string& name);

}  // namespace host::web
