/*
 * Copies the game's live globals into the writer, each under a fixed name, and changes none of
 * them. runDodevoz registers reportGameState with the host before the main flow starts.
 */
#include "shell/game_state_report.h"

#include <string>

#include "common/board.h"
#include "pc/state_report.h"
#include "shell/active_screen.h"
#include "shell/play_loop.h"

void reportGameState(pc::StateWriter& writer) {
  writer.field("screen", std::string(screenName(activeScreen)));
  const GameState& g = gameState;
  writer.field("scoreLeft", g.scoreLeft);
  writer.field("scoreRight", g.scoreRight);
  writer.field("sideToMove", g.sideToMove);
  writer.field("negateMode", g.negateMode);
  writer.field("doubleMode", g.doubleMode);
  writer.field("iqLevel", g.iqLevel);
  writer.field("twoPlayer", g.twoPlayer);
  writer.field("autoPlay", g.autoPlay);
  writer.field("editMode", g.editMode);
  writer.field("bigGlyphs", g.bigGlyphs);
  writer.field("layout", g.layout);
  writer.field("alphabetSize", g.alphabetSize);
  writer.field("extrasOn", g.extrasOn);
  writer.field("fastAnimation", g.fastAnimation);
  writer.field("showMoves", g.showMoves);
  writer.field("mouseOn", g.mouseOn);
  writer.field("editCursorBlink", g.editCursorBlink);
  writer.field("boardChanged", g.boardChanged);
  writer.field("videoType", g.videoType);
  // These two are globals of the play loop, not GameState fields; a mouse pick moves them as well.
  writer.field("editCol", editCol);
  writer.field("editRow", editRow);
  // Cells run row by row: column c of row r is element r * kRowStride + c.
  writer.intArray("board", board, kBoardCells);
}
