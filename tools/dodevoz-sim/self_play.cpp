#include "self_play.h"

#include <cstdio>

#include "ai/computer_move.h"
#include "common/board.h"
#include "common/layout_table.h"
#include "common/move_view.h"
#include "rules/end_of_game.h"
#include "rules/maze_generator.h"
#include "rules/rule_records.h"

namespace sim {

namespace {

const char* winnerName(Winner winner) {
  switch (winner) {
    case Winner::Left: return "left";
    case Winner::Right: return "right";
    default: return "draw";
  }
}

void appendf(std::string& text, const char* format, auto... values) {
  char line[200];
  std::snprintf(line, sizeof line, format, values...);
  text += line;
}

// Clean records for every game, so a game's course depends only on its options and its index,
// whichever worker plays it.
void startGame(const GameOptions& options, int32_t index) {
  // Nothing is drawn, sounded or waited for: the moves are shown through the view that shows
  // nothing, and no machine or display is set up: only the records of the rules and of the
  // computer player are put back. The rules read only the board bounds of the geometry.
  installMoveView(&nullMoveView);
  resetRuleRecords();
  resetComputerPlayer();

  gameState.alphabetSize = options.alphabetSize;
  gameState.layout = options.layout;
  gameState.extrasOn = options.extrasOn;
  gameState.bigGlyphs = options.bigGlyphs;
  setBoardBounds(
      layoutGeometry(boardLayout(options.bigGlyphs), gameState.videoType));

  gameState.showMoves = 0;
  generateMaze(static_cast<uint16_t>((options.seed + static_cast<uint32_t>(index)) & 0xFFFFu));
  gameState.sideToMove = 1;
  gameState.twoPlayer = 0;
}

}  // namespace

GameRecord playGame(const GameOptions& options, int32_t index) {
  GameRecord record;
  record.index = index;
  startGame(options, index);

  while (gameIsOver() == 0) {
    if (record.moves == kMoveLimit) {
      appendf(record.err, "game %d stopped after %d moves\n", index, kMoveLimit);
      break;
    }
    const int16_t side = gameState.sideToMove;
    gameState.iqLevel = side == 1 ? options.iqLeft : options.iqRight;
    computerMove();
    ++record.moves;
    if (options.transcript) {
      const char letter = chosenLetter == 0 ? '-' : static_cast<char>('A' + chosenLetter - 1);
      appendf(record.out, "move %d side %d letter %c removed %d left %d right %d negate %d double %d\n",
              record.moves, side, letter, cellsTaken, gameState.scoreLeft, gameState.scoreRight,
              gameState.negateMode, gameState.doubleMode);
    }
    gameState.sideToMove = static_cast<int16_t>(3 - gameState.sideToMove);
  }

  if (gameState.scoreLeft > gameState.scoreRight) {
    record.winner = Winner::Left;
  } else if (gameState.scoreLeft < gameState.scoreRight) {
    record.winner = Winner::Right;
  } else {
    record.winner = Winner::Draw;
  }
  if (options.transcript) {
    appendf(record.out, "game %d seed %u moves %d left %d right %d result %s\n", index,
            (options.seed + static_cast<uint32_t>(index)) & 0xFFFFu, record.moves,
            gameState.scoreLeft, gameState.scoreRight, winnerName(record.winner));
  }
  return record;
}

}  // namespace sim
