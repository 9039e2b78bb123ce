// The play loop: one game from a fresh maze until it is over or left, with every play command.
#pragma once
#include <cstdint>

#include "shell/play_input.h"

// Accepted keys outside edit mode: the lowercase letters, F1..F10 as ";".."D", and Enter.
extern const char kPlayKeys[];
// The pop-up menu's items: label "[" key "]" each.
extern const char kMenuItems[];
constexpr int16_t kMenuWidth = 20;
constexpr int16_t kMenuCount = 6;

void playGame();

// What the load command does once loadMaze has filled the Board: a file marked as a maze
// (element 0 holding 27 or 28) becomes the maze in play in its own layout, with a fresh graphics
// mode; the scores, modes and side to move stay. Any other file is replaced by a new random maze.
void takeLoadedMaze();

// The seed of a new random maze: the low 16 bits of the BIOS tick count.
uint16_t clockSeed();

void resetPlayLoopRecords();
