// The page's play log: the log of the game in progress kept in the browser's IndexedDB as it is
// written, read again at the next visit to resume the game; and a log dropped on the page, kept
// across the reload that replays it (play_log.js).
#pragma once
#include <string>

namespace host::web {

// The log a dropped file asked to be replayed, or else the stored log of the last visit; ""
// when there is none (or the browser keeps no storage). `dropped` tells which.
std::string takeLogToReplay(bool& dropped);
// Adds `text` to the stored log; `fresh` first empties the store (in the same transaction), so
// a new log replaces the old one only once its first lines are written.
void storeLog(const std::string& text, bool fresh);
// The game ended through its own exit: the stored log is of no game in progress.
void gameEnded();

}  // namespace host::web
