#include "ai/flow_map.h"

#include "rules/ball_list.h"
#include "rules/end_of_game.h"

int16_t flowMap[kBoardCells];
int16_t letterWeights[kGlyphCodes];

namespace {

// The weight of (col, row) as far as this pass has computed it; 0 outside the play area.
int16_t weightAt(int16_t col, int16_t row) {
  if (col < geometry.firstCol || col > geometry.lastCol) return 0;
  if (row < geometry.firstRow || row > geometry.lastRow) return 0;
  return flowMap[cellIndex(col, row)];
}

}  // namespace

void buildFlowMap() {
  for (int16_t row = geometry.firstRow; row <= geometry.lastRow; ++row) {
    for (int16_t col = geometry.firstCol; col <= geometry.lastCol; ++col) {
      int16_t& weight = flowMap[cellIndex(col, row)];
      weight = 0;
      if (getCell(col, row) != BALL) continue;
      int16_t above = 0;
      if (row > geometry.firstRow) {
        const auto up = static_cast<int16_t>(row - 1);
        above = static_cast<int16_t>(weightAt(static_cast<int16_t>(col - 1), up) + weightAt(col, up) +
                                     weightAt(static_cast<int16_t>(col + 1), up));
        if (above > 2) --above;
      }
      weight = static_cast<int16_t>(above + 1);
    }
  }
}

void buildLetterWeights() {
  for (int16_t code = 0; code < kGlyphCodes; ++code) {
    letterWeights[code] = codeCounts[code] != 0 ? 1 : 0;
  }
  buildBallList();
  for (int16_t i = 0; i < ballCount; ++i) {
    const BallPosition ball = ballList.balls[i];
    const int16_t weight = flowMap[cellIndex(ball.col, ball.row)];
    const auto below = static_cast<int16_t>(ball.row + 1);
    for (int16_t dx = -1; dx <= 1; ++dx) {
      int16_t& entry = letterWeights[getCell(static_cast<int16_t>(ball.col + dx), below) & 63];
      entry = static_cast<int16_t>(entry + weight);
    }
  }
}

void resetFlowMap() {
  for (int16_t& weight : flowMap) weight = 0;
  for (int16_t& weight : letterWeights) weight = 0;
}
