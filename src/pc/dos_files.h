// DOS file services (interrupt 21h, functions 3Dh open, 3Fh read, 3Eh close), read-only.
//
// A name is looked up as DOS would: case does not matter, and only in the maze folders (by
// default the current folder, then the installed mazes). A name that is not a plain file name
// (path separators, "." or "..", a drive, a device, a folder, a link leading out of the folder)
// fails to open.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

void setMazeFolders(const std::vector<std::string>& folders);

// Open for reading: a handle (5 and up), or -1 when the file cannot be opened.
int dosOpenForReading(const char* name);
// Reads up to `count` bytes; returns the number read (0 at the end), or -1 for a bad handle.
int dosRead(int handle, void* buffer, uint16_t count);
void dosClose(int handle);

void resetDosFiles();  // closes every open handle

}  // namespace pc
