// One computer-against-computer game through the game's own rules and computer player.
#pragma once
#include <cstdint>
#include <string>

namespace sim {

struct GameOptions {
  uint32_t seed = 0;
  int16_t alphabetSize = 26;
  int16_t layout = 15;
  int16_t extrasOn = 1;
  int16_t bigGlyphs = 1;
  int16_t iqLeft = 2;
  int16_t iqRight = 2;
  bool transcript = false;
};

enum class Winner : int32_t { Left = 0, Right = 1, Draw = 2 };

struct GameRecord {
  int32_t index = 0;
  Winner winner = Winner::Draw;
  int32_t moves = 0;
  std::string out;  // transcript lines for standard output
  std::string err;  // notes for standard error
};

constexpr int32_t kMoveLimit = 2000;

// Plays game `index` (0-based) from clean records; its maze seed is (seed + index) mod 65536.
GameRecord playGame(const GameOptions& options, int32_t index);

}  // namespace sim
