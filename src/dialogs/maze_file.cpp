// Reading a maze file into the Board. The whole file is read into a buffer and checked before a
// single cell of the Board changes, so a refused file never leaves a half-old, half-new maze.
#include "dialogs/maze_file.h"

#include "common/int16.h"
#include "display/text_output.h"
#include "pc/dos_files.h"

namespace {

uint8_t fileBytes[kMazeFileBytes];

// Reads up to kMazeFileBytes bytes; returns how many arrived.
int16_t readFileStart(int handle) {
  int16_t total = 0;
  while (total < kMazeFileBytes) {
    const int got = pc::dosRead(handle, fileBytes + total,
                                static_cast<uint16_t>(kMazeFileBytes - total));
    if (got <= 0) break;
    total = i16(total + got);
  }
  return total;
}

CellCode cellOfFile(int16_t element) {
  const uint16_t low = fileBytes[2 * element];
  const uint16_t high = fileBytes[2 * element + 1];
  return static_cast<CellCode>(low | (high << 8));
}

// Every cell of a marked maze must be drawable: a code of 0..63 (the marker itself is 27 or 28).
bool cellsDrawable() {
  for (int16_t e = 1; e < kMazeFileCells; ++e) {
    const CellCode code = cellOfFile(e);
    if (code < 0 || code >= kGlyphCodes) return false;
  }
  return true;
}

int16_t refuse() {
  putString("Load Error!\n");
  return 0;
}

}  // namespace

int16_t loadMaze(const char* name) {
  const int handle = pc::dosOpenForReading(name);
  if (handle < 0) return refuse();
  const int16_t got = readFileStart(handle);
  pc::dosClose(handle);
  if (got < kMazeFileBytes) return refuse();
  if (isMazeMarker(cellOfFile(0)) && !cellsDrawable()) return refuse();
  for (int16_t e = 0; e < kMazeFileCells; ++e) board[e] = cellOfFile(e);
  return 1;
}
