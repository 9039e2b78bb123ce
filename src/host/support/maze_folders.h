// Where the game's maze files live on this machine: the folders the load command searches and
// the one folder the save command writes into.
//
// --maze-dir DIR, when given, is the only folder of both. Otherwise loads look in the current
// folder, then the player's own maze folder, then the installed mazes, and saves go to the
// player's folder, made on the first save. The installed mazes are never written.
#pragma once
#include <string>
#include <vector>

namespace host {

struct MazeFolders {
  std::vector<std::string> load;  // searched in this order
  std::string save;               // empty: saving is not possible
  bool makeSaveFolder = false;    // the save folder is made when it is missing
};

// The mazes that come with the game: installed beside the program as ../share/dodevoz/mazes, or,
// for a program run from its build folder, the source tree's mazes/. Empty when there are none.
std::string installedMazeFolder();

// The player's own maze folder: $XDG_DATA_HOME/dodevoz/mazes when XDG_DATA_HOME is an absolute
// path, otherwise HOME/.local/share/dodevoz/mazes; empty when there is no absolute HOME either.
std::string playerMazeFolder(const char* xdgDataHome, const char* home);
// The same, from this process's environment (HOME from the user database when it is not set).
std::string playerMazeFolder();

// The folders for the --maze-dir value (empty when not given), the player's folder and the
// installed mazes. A save folder that is the installed mazes' folder is no save folder.
MazeFolders chooseMazeFolders(const std::string& mazeDir, const std::string& player,
                              const std::string& installed);

// The folders of this run, handed to the DOS file services.
void useMazeFolders(const std::string& mazeDir);

}  // namespace host
