// Spreading the games over worker processes. Each worker plays every J-th game and sends each
// finished game back over a pipe; the games are handed on in game order, so the output does not
// depend on the number of workers.
#pragma once
#include <functional>

#include "self_play.h"

namespace sim {

// Plays games 0 .. games-1 on `jobs` workers (1: in this process) and calls `done` for each, in
// game order. Returns false (with a message on standard error) if a worker failed.
bool playGames(const GameOptions& options, int32_t games, int32_t jobs,
               const std::function<void(const GameRecord&)>& done);

}  // namespace sim
