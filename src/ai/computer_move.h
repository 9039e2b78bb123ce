// The computer player: chooses a letter for the side in sideToMove and plays it, with drawing and
// sound. IQ 1 judges statically where the balls will flow; IQ 2 plays every letter on the live
// Board with drawing off, scores each outcome, puts the Board back and takes the best.
#pragma once
#include <cstdint>

// The running choice: the letter (0 = none) and its value. At IQ 2 the value is the mover's lead
// after the move plus 1000; at IQ 1 it is the letter's candidate weight.
extern int16_t chosenLetter;
extern int16_t bestValue;
// How many cells the last computerMove removed (0 when it made no move).
extern int16_t cellsTaken;

// The two ways of choosing, each setting chosenLetter and bestValue. By flow weights (IQ 1) reads
// letterWeights, which buildFlowMap and buildLetterWeights fill. The lookahead (IQ 2) plays every
// letter from Rng seed 1 with showMoves 0, shows its progress in the side panel and puts the game
// back from the snapshot after each trial; it leaves showMoves at 1.
void chooseByFlow();
void chooseByLookahead();

// Plays one turn for sideToMove, or makes no move when the play area holds no letter it can
// remove. Does not change sideToMove.
void computerMove();

void resetComputerPlayer();
