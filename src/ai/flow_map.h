// The computer's static judgement of where the balls will flow: every ball weighs more the more
// balls are stacked above it, and gives its weight to the codes in the three cells below it.
#pragma once
#include <cstdint>

#include "common/board.h"

// One weight per Board element (same numbering); only play-area cells are written.
extern int16_t flowMap[kBoardCells];
// Candidate weight per cell code; entries 1..26 are the letters A..Z.
extern int16_t letterWeights[kGlyphCodes];

// Fills flowMap from the Board, top row first: a ball weighs 1 plus the weights of the three
// cells above it (less 1 when that sum is over 2); every other cell weighs 0.
void buildFlowMap();
// From codeCounts (filled by countCells) and the flowMap: 1 for every code present, 0 for the
// others, then every ball of a fresh BallList adds its weight to the codes of the three cells
// below it.
void buildLetterWeights();

void resetFlowMap();
