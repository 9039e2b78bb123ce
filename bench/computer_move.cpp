// The computer player's cost: one IQ 2 move on a freshly generated full board (small and big
// layout, its real move drawn on VGA), the lookahead alone (its progress letters drawn), one whole
// computer-against-computer game drawn as the game draws it, and whole games as the batch
// simulator plays them, with nothing drawn. Drawing goes through the game's MoveView to the
// emulated adapter on the built-in host with the retrace unusable, so no wait waits.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "ai/computer_move.h"
#include "common/board.h"
#include "devices/retrace.h"
#include "display/video_modes.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "rules/end_of_game.h"
#include "rules/maze_generator.h"
#include "self_play.h"
#include "shell/game_records.h"

namespace {

constexpr int kBoards = 16;

void startMachine(int16_t bigGlyphs, int16_t videoType) {
  pc::powerOn(nullptr);
  resetGameRecords();
  retraceUsable = 0;
  gameState.videoType = videoType;
  gameState.bigGlyphs = bigGlyphs;
  setLayout(boardLayout(bigGlyphs));
  enterGraphicsMode();
}

struct Position {
  std::array<CellCode, kBoardCells> cells;
  GameState state;
};

void savePosition(Position& position) {
  for (int i = 0; i < kBoardCells; ++i) position.cells[i] = board[i];
  position.state = gameState;
}

void loadPosition(const Position& position) {
  for (int i = 0; i < kBoardCells; ++i) board[i] = position.cells[i];
  gameState = position.state;
}

// Sixteen freshly generated full boards, taken in turn.
Position* freshBoards(int16_t bigGlyphs) {
  static Position positions[kBoards];
  startMachine(bigGlyphs, VGA);
  for (int i = 0; i < kBoards; ++i) {
    gameState.showMoves = 0;
    generateMaze(static_cast<uint16_t>(1000 + i));
    gameState.sideToMove = 1;
    gameState.iqLevel = 2;
    savePosition(positions[i]);
  }
  return positions;
}

// The whole turn: the lookahead and the real move, drawn.
void computerMoveOnFreshBoard(benchmark::State& state, int16_t bigGlyphs) {
  const Position* positions = freshBoards(bigGlyphs);
  int next = 0;
  for (auto _ : state) {
    loadPosition(positions[next]);
    next = (next + 1) % kBoards;
    computerMove();
    benchmark::DoNotOptimize(board[0]);
  }
}

// The lookahead alone: up to 26 trial moves with showMoves 0, and the snapshot put back.
void lookaheadOnFreshBoard(benchmark::State& state, int16_t bigGlyphs) {
  const Position* positions = freshBoards(bigGlyphs);
  int next = 0;
  for (auto _ : state) {
    loadPosition(positions[next]);
    next = (next + 1) % kBoards;
    chooseByLookahead();
    benchmark::DoNotOptimize(chosenLetter);
  }
}

void BM_ComputerMoveIq2Small(benchmark::State& state) { computerMoveOnFreshBoard(state, 0); }
void BM_ComputerMoveIq2Big(benchmark::State& state) { computerMoveOnFreshBoard(state, 1); }
void BM_LookaheadIq2Small(benchmark::State& state) { lookaheadOnFreshBoard(state, 0); }
void BM_LookaheadIq2Big(benchmark::State& state) { lookaheadOnFreshBoard(state, 1); }

// A whole IQ 2 against IQ 2 game in the big layout, every move drawn on the CGA adapter.
void BM_WholeGame(benchmark::State& state) {
  uint16_t seed = 0;
  int64_t moves = 0;
  for (auto _ : state) {
    startMachine(1, CGA);
    gameState.showMoves = 0;
    generateMaze(seed++);
    gameState.sideToMove = 1;
    while (gameIsOver() == 0) {
      gameState.iqLevel = 2;
      computerMove();
      gameState.sideToMove = static_cast<int16_t>(3 - gameState.sideToMove);
      ++moves;
    }
  }
  state.counters["moves_per_game"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

// Whole games as dodevoz-sim plays them with its default options (IQ 2 against IQ 2, alphabet 26,
// layout 15, extras on), one seed after another: nothing drawn, the moves shown through the view
// that shows nothing. Reported as games a second.
void simulatedGames(benchmark::State& state, int16_t bigGlyphs) {
  sim::GameOptions options;
  options.seed = 1;
  options.bigGlyphs = bigGlyphs;
  int32_t index = 0;
  int64_t moves = 0;
  for (auto _ : state) {
    const sim::GameRecord record = sim::playGame(options, index++);
    moves += record.moves;
    benchmark::DoNotOptimize(record.winner);
  }
  state.counters["games_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["moves_per_game"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

void BM_SimulatedGamesSmall(benchmark::State& state) { simulatedGames(state, 0); }
void BM_SimulatedGamesBig(benchmark::State& state) { simulatedGames(state, 1); }

}  // namespace

BENCHMARK(BM_ComputerMoveIq2Small)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerMoveIq2Big)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookaheadIq2Small)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookaheadIq2Big)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatedGamesSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulatedGamesBig)->Unit(benchmark::kMicrosecond);
