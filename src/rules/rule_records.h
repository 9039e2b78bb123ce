// Puts every record of the rules back to its value at program start: the Board, the GameState,
// the BoardGeometry, the Rng, the BallList and codeCounts. Every start of the program runs it
// (through resetGameRecords), and so does the batch simulator, which has no screen or sound to
// reset.
#pragma once

void resetRuleRecords();
