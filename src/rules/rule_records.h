// Puts every record of the rules back to its value at program start: the Board, the GameState,
// the BoardGeometry, the Rng, the BallList and codeCounts. For tests and the batch simulator.
#pragma once

void resetRuleRecords();
