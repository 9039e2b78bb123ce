// DOS file names on the host's folders: which typed names DOS would take, and which folder entry a
// name stands for when case does not matter.
#pragma once
#include <string>

namespace pc {

// A name DOS would open: not empty, not "." or "..", no path separator, drive colon, wildcard or
// control code, and not a device name (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, with or without
// an extension).
bool isPlainFileName(const char* name);

// A name DOS would create a file by: a plain file name that also keeps to the 8.3 rules, a base
// name of 1 to 8 characters and at most one dot followed by 1 to 3 more, each a letter, a digit
// or one of ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool isDosCreateName(const char* name);

// The real path of the regular file that `name` opens in `folder`: an entry with exactly that
// name is preferred to one that differs in case; among those that differ only in case, the first
// in name order. A link counts only when the file it leads to lies inside the folder. Empty when
// there is none.
std::string findFileInFolder(const std::string& folder, const char* name);

// The folder entry, of any kind, that `name` stands for in `folder` by the same choice (exact
// case first, then the first in name order); empty when no entry has that name in any case.
std::string findEntryInFolder(const std::string& folder, const char* name);

}  // namespace pc
