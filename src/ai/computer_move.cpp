// The computer's turn: "Hmm.." while it thinks, "I take" with the letter and its value when it
// moves.
#include "ai/computer_move.h"

#include "ai/flow_map.h"
#include "ai/snapshot.h"
#include "common/board.h"
#include "common/int16.h"
#include "common/move_view.h"
#include "rules/end_of_game.h"
#include "rules/moves.h"
#include "rules/rng.h"

int16_t chosenLetter = 0;
int16_t bestValue = 0;
int16_t cellsTaken = 0;

namespace {

constexpr int16_t kLeadOffset = 1000;    // IQ 2 values are the lead plus 1000

bool anyRemovableLetter() {
  for (int16_t letter = LETTER_A; letter <= LETTER_Z; ++letter) {
    if (countRemovable(letter) != 0) return true;
  }
  return false;
}

}  // namespace

// IQ 1: the heaviest letter, or in NEGATE mode the lightest letter on the board; the earliest
// letter wins among equal weights.
void chooseByFlow() {
  chosenLetter = 0;
  if (!anyRemovableLetter()) return;  // nothing the computer could take

  if (gameState.negateMode == 0) {
    bestValue = 0;
    for (int16_t letter = LETTER_A; letter <= LETTER_Z; ++letter) {
      if (letterWeights[letter] > bestValue) {
        chosenLetter = letter;
        bestValue = letterWeights[letter];
      }
    }
  } else {
    bestValue = 9999;
    for (int16_t letter = LETTER_A; letter <= LETTER_Z; ++letter) {
      if (letterWeights[letter] != 0 && letterWeights[letter] < bestValue) {
        chosenLetter = letter;
        bestValue = letterWeights[letter];
      }
    }
  }
  if (chosenLetter != 0) return;

  // No weight passed the thresholds (weights wrap in 16 bits under tall stacks of balls): the
  // same judgement without them, among the letters that can be removed.
  for (int16_t letter = LETTER_A; letter <= LETTER_Z; ++letter) {
    if (countRemovable(letter) == 0) continue;
    const int16_t weight = letterWeights[letter];
    const bool better = gameState.negateMode == 0 ? weight > bestValue : weight < bestValue;
    if (chosenLetter == 0 || better) {
      chosenLetter = letter;
      bestValue = weight;
    }
  }
}

namespace {

// The mover's lead plus 1000, in 16-bit arithmetic.
int16_t evaluation() {
  const int16_t lead = gameState.sideToMove == 1 ? i16(gameState.scoreLeft - gameState.scoreRight)
                                                 : i16(gameState.scoreRight - gameState.scoreLeft);
  return i16(lead + kLeadOffset);
}

}  // namespace

namespace {

// IQ 2: every letter played on the live Board from the same seed, and the Board put back. With
// `ballsListed` the BallList already lists the balls of the Board as it stands.
void lookAhead(bool ballsListed) {
  chosenLetter = 0;
  bestValue = 0;
  // The best of all trials, for when none leaves the mover's lead above -1000.
  int16_t bestTried = 0;
  int16_t bestTriedValue = 0;

  takeSnapshot(ballsListed);
  gameState.showMoves = 0;
  for (int16_t letter = LETTER_A; letter <= LETTER_Z; ++letter) {
    seedRng(1);
    if (snapshot.letters.count[letter] == 0) continue;  // nothing to remove, nothing changes
    const bool movesBalls = ((snapshot.lettersThatMoveBalls >> letter) & 1u) != 0;
    if (movesBalls) {
      // The trial starts from the snapshot's Board, whose letters and balls the snapshot has found.
      removeLetterAt(letter, snapshot.letters);
      dropListedBalls();
    } else {
      // Every ball would stay where it is: the trial would only make one draw per ball and find
      // the scores and modes as they are, and its removed letter would be put back. Its end state
      // is made at once.
      gameState.boardChanged = 0;
      skipDraws(static_cast<uint32_t>(ballCount));
    }
    const int16_t value = evaluation();

    moveView().letterTried(letter);

    if (value > bestValue) {
      chosenLetter = letter;
      bestValue = value;
    }
    if (bestTried == 0 || value > bestTriedValue) {
      bestTried = letter;
      bestTriedValue = value;
    }
    if (movesBalls) restoreSnapshot();
  }
  gameState.showMoves = 1;

  if (chosenLetter == 0) {
    chosenLetter = bestTried;
    bestValue = bestTriedValue;
  }
}

}  // namespace

void chooseByLookahead() { lookAhead(false); }

namespace {

// The BallList lists the balls of the Board as it stands: built for the letter weights, or put
// back with the snapshot after the lookahead's last trial.
void playChosenLetter() {
  seedRng(1);  // the same seed as the trial, so the move repeats it
  gameState.showMoves = 1;
  cellsTaken = gameState.iqLevel == 2 ? removeLetterAt(chosenLetter, snapshot.letters)
                                      : removeLetter(chosenLetter);

  const int16_t shown = gameState.iqLevel == 2 ? i16(bestValue - kLeadOffset) : bestValue;
  moveView().letterTaken(chosenLetter, shown);

  dropListedBalls();
}

}  // namespace

void computerMove() {
  chosenLetter = 0;
  cellsTaken = 0;

  moveView().sidePanel();
  moveView().thinking();

  if (countCells() == 0) return;
  buildFlowMap();
  buildLetterWeights();

  if (gameState.iqLevel != 2) {
    chooseByFlow();
  } else {
    lookAhead(true);  // buildLetterWeights has just listed the balls
  }
  gameState.showMoves = 1;

  if (chosenLetter == 0) return;  // no letter the computer can remove
  playChosenLetter();
}

void resetComputerPlayer() {
  resetFlowMap();
  snapshot = Snapshot{};
  chosenLetter = 0;
  bestValue = 0;
  cellsTaken = 0;
}
