/*
 * Delegates the reset: each rules module restores its own records in turn.
 */
#include "rules/rule_records.h"

#include "common/board.h"
#include "rules/ball_list.h"
#include "rules/end_of_game.h"
#include "rules/rng.h"

void resetRuleRecords() {
  resetBoardRecords();
  resetRng();
  resetBallList();
  resetCodeCounts();
}
