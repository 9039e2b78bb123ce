// DOS file services (interrupt 21h): 3Dh open, 3Fh read, 3Ch create, 40h write, 3Eh close, and
// 4Eh find first for the one question the game asks before it creates a file.
//
// Files are opened by the typed name as DOS would look it up: case does not matter, and only in
// the maze folders, searched in order. A name that is not a plain file name (path separators, "."
// or "..", a drive, a device, a folder, a link leading out of the folder) fails to open.
//
// Files are created only in the save folder, and only by names the DOS rules allow (8.3, no
// device names). A created file is written to a temporary file in the same folder, and only its
// close, once the data is safely on disk, puts it in place under its name: a write or close that
// fails leaves the folder as it was. Creating a file whose name is there already (in any case)
// replaces that file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

void setMazeFolders(const std::vector<std::string>& folders);
// Where files are created; an empty folder makes every create fail. With `makeIfMissing` a
// missing folder is made (with the folders above it, private to the user) at the first create.
void setSaveFolder(const std::string& folder, bool makeIfMissing);
// Told of every file a close has put in place: the save folder and the file's name there.
using SavedFileListener = void (*)(const std::string& folder, const std::string& name);
void setSavedFileListener(SavedFileListener listener);

// What the file services take from the disk: whether a file was found and what the game read of
// it, whether the save folder holds a name, whether a save went through. A host that records a
// run hears of each answer as it is given; one that replays a run hands the same answers back in
// the same order, and then the disk is not touched at all (nothing is read, nothing written).
struct DiskAnswer {
  enum class Kind : uint8_t { Load, Has, Save };
  Kind kind = Kind::Load;
  std::string name;            // the name the game gave, as it gave it
  bool yes = false;            // Load: found; Has: the save folder holds it; Save: saved
  std::vector<uint8_t> bytes;  // Load: every byte the game read of the file
  bool operator==(const DiskAnswer&) const = default;
};
class DiskListener {
 public:
  virtual ~DiskListener() = default;
  virtual void answered(const DiskAnswer& answer) = 0;
};
class DiskReplay {
 public:
  virtual ~DiskReplay() = default;
  // The next recorded answer of this kind; false when none is left (the replay has gone its own
  // way): the file is then not found, the name not there, the save failed.
  virtual bool next(DiskAnswer::Kind kind, DiskAnswer& answer) = 0;
};
// nullptr: nobody listens.
void setDiskListener(DiskListener* listener);
// nullptr: the answers come from the disk.
void setDiskReplay(DiskReplay* replay);

// Open for reading: a handle (5 and up), or -1 when the file cannot be opened.
int dosOpenForReading(const char* name);
// Reads up to `count` bytes; returns the number read (0 at the end), or -1 for a bad handle.
int dosRead(int handle, void* buffer, uint16_t count);

// 1 when the save folder holds a file that `name` stands for (in any case), 0 otherwise.
int dosSaveFolderHas(const char* name);
// Create for writing in the save folder: a handle, or -1 when the name is refused, the folder is
// missing and cannot be made, or nothing can be created there.
int dosCreate(const char* name);
// Writes `count` bytes; returns the number written, or -1 on a failure or a bad handle. After a
// failure the file can only be given up: its close fails.
int dosWrite(int handle, const void* buffer, uint16_t count);

// Closes a handle: 0 on success, -1 for a bad handle or, for a created file, when it could not
// be put in place (then nothing of it is left).
int dosClose(int handle);

void resetDosFiles();  // closes every open handle; created files not yet closed are given up

}  // namespace pc
