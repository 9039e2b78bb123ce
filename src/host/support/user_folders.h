// The player's own folders on this machine: the home folder and the XDG base folders under it
// (data, configuration), where the game keeps what it writes for the player.
#pragma once
#include <string>

namespace host {

// $HOME, or the user database's home folder when HOME is not set; null when neither is known.
const char* homeFolder();

// A base folder: `value` (that of XDG_DATA_HOME, say) when it is an absolute path, otherwise
// `home`/`underHome` (".local/share", say). A relative value is ignored, so a folder never
// depends on where the program was started. Empty when neither is an absolute path.
std::string xdgBaseFolder(const char* value, const char* home, const char* underHome);

}  // namespace host
