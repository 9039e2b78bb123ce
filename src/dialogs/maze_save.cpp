// Writing the maze in play as a maze file: the bytes are laid out in a buffer first and handed
// to the DOS file services in one write; their close puts the file in place only when all of it
// reached the disk.
#include "dialogs/maze_save.h"

#include "dialogs/maze_file.h"
#include "display/text_output.h"
#include "pc/dos_files.h"

namespace {

uint8_t fileBytes[kMazeFileBytes];

void layOutFile() {
  for (int16_t e = 0; e < kMazeFileCells; ++e) {
    const CellCode code = e == 0 ? static_cast<CellCode>(kSmallLayoutMark + gameState.bigGlyphs) : board[e];
    const auto bits = static_cast<uint16_t>(code);
    fileBytes[2 * e] = static_cast<uint8_t>(bits & 0xFF);
    fileBytes[2 * e + 1] = static_cast<uint8_t>(bits >> 8);
  }
}

}  // namespace

int16_t mazeFileExists(const char* name) { return static_cast<int16_t>(pc::dosSaveFolderHas(name)); }

int16_t saveMaze(const char* name) {
  layOutFile();
  const int handle = pc::dosCreate(name);
  bool saved = false;
  if (handle >= 0) {
    const bool written = pc::dosWrite(handle, fileBytes, kMazeFileBytes) == kMazeFileBytes;
    // The close puts the file in place, or gives it up after a failed write.
    const bool closed = pc::dosClose(handle) == 0;
    saved = written && closed;
  }
  putString(saved ? "Saved.\n" : "Save Error!\n");
  return saved ? 1 : 0;
}
