// The computer player's cost in the browser, on the same positions as the native benchmark
// (bench/computer_move.cpp): sixteen freshly generated boards of the big layout, IQ 2, the
// lookahead alone and the whole move drawn on VGA. Built with the page's own options and its web
// host linked in (the host stays installed but nothing waits: the retrace is unusable), so the
// program pays what the page pays for Asyncify. The page bench.html runs it and reads the result
// from window.dodevozBench.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "ai/computer_move.h"
#include "common/board.h"
#include "devices/retrace.h"
#include "display/video_modes.h"
#include "host/web/web_host.h"
#include "pc/host_api.h"
#include "rules/maze_generator.h"
#include "shell/game_records.h"

namespace {

constexpr int kBoards = 16;

struct Position {
  std::array<CellCode, kBoardCells> cells;
  GameState state;
};

Position positions[kBoards];
host::PlayRecorder recorder;  // writes nowhere
host::web::WebHost webHost(recorder);

void startMachine() {
  pc::powerOn(&webHost);
  resetGameRecords();
  retraceUsable = 0;
  gameState.videoType = VGA;
  gameState.bigGlyphs = 1;
  setLayout(kBigLayout);
  enterGraphicsMode();
}

void load(const Position& p) {
  for (int i = 0; i < kBoardCells; ++i) board[i] = p.cells[i];
  gameState = p.state;
}

// Microseconds a call of `step` on the positions in turn, over at least half a second.
template <typename Step>
double timePerCall(Step step) {
  int calls = 0;
  const double start = emscripten_get_now();
  double now = start;
  while (now - start < 500.0 || calls < 100) {
    load(positions[calls % kBoards]);
    step();
    ++calls;
    now = emscripten_get_now();
  }
  return (now - start) * 1000.0 / calls;
}

EM_JS(void, report, (double lookaheadUs, double moveUs), {
  window.dodevozBench = { lookaheadIq2BigUs: lookaheadUs, computerMoveIq2BigUs: moveUs };
});

}  // namespace

int main() {
  startMachine();
  for (int i = 0; i < kBoards; ++i) {
    gameState.showMoves = 0;
    generateMaze(static_cast<uint16_t>(1000 + i));
    gameState.sideToMove = 1;
    gameState.iqLevel = 2;
    positions[i].cells = {};
    for (int c = 0; c < kBoardCells; ++c) positions[i].cells[c] = board[c];
    positions[i].state = gameState;
  }
  // A first round lets the browser finish compiling the program's optimised code.
  timePerCall([] { chooseByLookahead(); });
  timePerCall([] { computerMove(); });
  const double lookahead = timePerCall([] { chooseByLookahead(); });
  const double move = timePerCall([] { computerMove(); });
  std::printf("lookahead IQ 2 big %.1f us, computer move IQ 2 big %.1f us\n", lookahead, move);
  report(lookahead, move);
  return 0;
}
