// The state file (JSON) of the machine and the game as they stand, as --state and the script's
// `state` step write it.
#pragma once
#include <string>

namespace host {

// Writes the state as it is now to `path`; false with "cannot write PATH" when it cannot.
bool writeStateFile(const std::string& path, std::string& error);

}  // namespace host
