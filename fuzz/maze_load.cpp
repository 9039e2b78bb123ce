// Fuzz target: a maze file as the load command meets it, then a few moves on whatever loaded.
//
// The input is the file, written into a maze folder of its own and opened through the DOS file
// services by its name, as the game opens it. The game reads only the first 2200 bytes; the bytes
// after them (or defaults when the file is shorter) choose the adapter, the layout and the maze
// in play before the load, and the letters played after it with moves hidden (showMoves 0), and
// whether the computer then takes a turn. After every step the Board must hold drawable cell
// codes only and the side to move must be 1 or 2.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/computer_move.h"
#include "common/board.h"
#include "dialogs/maze_file.h"
#include "display/video_modes.h"
#include "pc/dos_files.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "rules/end_of_game.h"
#include "rules/maze_generator.h"
#include "rules/moves.h"
#include "shell/game_records.h"
#include "shell/play_loop.h"
#include "shell/program.h"

namespace {

constexpr char kMazeName[] = "fuzz";
std::string mazeFolder;
std::string mazeFile;

void removeMazeFolder() {
  unlink(mazeFile.c_str());
  rmdir(mazeFolder.c_str());
}

// The bytes past the part of the file the game reads.
struct Controls {
  const uint8_t* bytes;
  size_t size;
  uint8_t at(size_t i, uint8_t otherwise) const { return i < size ? bytes[i] : otherwise; }
};

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void checkRecords() {
  for (int e = 0; e < kBoardCells; ++e) check(board[e] >= 0 && board[e] < kGlyphCodes, "cell code");
  check(gameState.sideToMove == 1 || gameState.sideToMove == 2, "side to move");
  check(gameState.bigGlyphs == 0 || gameState.bigGlyphs == 1, "glyph size");
}

void writeMazeFile(const uint8_t* data, size_t size) {
  const int fd = open(mazeFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
}

// The game as the play loop has it when the load command runs: an adapter, a layout, a maze.
void startGame(const Controls& c) {
  pc::powerOn(nullptr);
  resetGameRecords();
  const auto adapter = static_cast<int16_t>(c.at(0, VGA) % 3);
  gameState.videoType = adapter;
  pc::installAdapter(adapter);
  gameState.bigGlyphs = adapter == CGA ? 0 : static_cast<int16_t>(c.at(1, 0) & 1);
  gameState.alphabetSize = static_cast<int16_t>(5 + c.at(2, 21) % 22);
  gameState.layout = static_cast<int16_t>(c.at(3, 15) % 16);
  setLayout(boardLayout(gameState.bigGlyphs));
  enterGraphicsMode();
  generateMaze(static_cast<uint16_t>(c.at(4, 0) | c.at(5, 0) << 8));
  gameState.sideToMove = 1;
  // The maze in play is not drawn: nothing below looks at the screen, and the load draws anew.
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/dodevoz-fuzz-maze-XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  mazeFolder = folder;
  mazeFile = mazeFolder + "/" + kMazeName;
  pc::setMazeFolders({mazeFolder});
  std::atexit(removeMazeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Controls c = size > kMazeFileBytes ? Controls{data + kMazeFileBytes, size - kMazeFileBytes}
                                           : Controls{nullptr, 0};
  startGame(c);
  writeMazeFile(data, size);
  if (loadMaze(kMazeName)) takeLoadedMaze();
  checkRecords();

  gameState.showMoves = 0;
  const size_t moves = c.at(6, 3) % 8;
  for (size_t m = 0; m < moves; ++m) {
    const auto letter = static_cast<CellCode>(c.at(7 + m, static_cast<uint8_t>(m * 7)) % 26 + 1);
    if (removeLetter(letter) != 0) dropBalls();
    gameState.sideToMove = static_cast<int16_t>(3 - gameState.sideToMove);
    checkRecords();
    gameIsOver();
  }
  // The computer's turn draws, sounds and waits (on the machine's virtual clock).
  const uint8_t computer = c.at(15, 0);
  if (computer & 1) {
    gameState.iqLevel = static_cast<int16_t>(1 + ((computer >> 1) & 1));
    computerMove();
    checkRecords();
  }
  pc::resetDosFiles();
  return 0;
}
