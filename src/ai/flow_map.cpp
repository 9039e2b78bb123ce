/*
 * Values each cell code by the balls lying above its cells, in two passes that share flowMap.
 * buildFlowMap must run first, since buildLetterWeights reads its weights and would otherwise
 * score the balls from an older position. The second pass also needs codeCounts already filled,
 * but it lists the balls itself.
 */
#include "ai/flow_map.h"

#include "common/int16.h"
#include "rules/ball_list.h"
#include "rules/end_of_game.h"

int16_t flowMap[kBoardCells];
int16_t letterWeights[kGlyphCodes];

void buildFlowMap() {
  const int16_t firstCol = geometry.firstCol;
  const int16_t lastCol = geometry.lastCol;
  const int16_t firstRow = geometry.firstRow;
  for (int16_t row = firstRow; row <= geometry.lastRow; ++row) {
    const CellCode* cells = board + row * geometry.rowStride;
    int16_t* weights = flowMap + cellIndex(0, row);
    // The row above as this pass has computed it; columns outside the play area weigh 0.
    const int16_t* up = row > firstRow ? flowMap + cellIndex(0, i16(row - 1)) : nullptr;
    for (int16_t col = firstCol; col <= lastCol; ++col) {
      if (cells[col] != BALL) {
        weights[col] = 0;
        continue;
      }
      int16_t above = 0;
      if (up != nullptr) {
        const int left = col > firstCol ? up[col - 1] : 0;
        const int right = col < lastCol ? up[col + 1] : 0;
        above = i16(left + up[col] + right);
        // Three lone balls above sum to 3, cut to 2, so this ball weighs 3, the same as under two.
        if (above > 2) --above;
      }
      weights[col] = i16(above + 1);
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
    const auto below = i16(ball.row + 1);
    for (int16_t dx = -1; dx <= 1; ++dx) {
      // The mask keeps the index inside the 64 entries whatever the cell holds.
      int16_t& entry = letterWeights[getCell(i16(ball.col + dx), below) & 63];
      entry = i16(entry + weight);
    }
  }
}

void resetFlowMap() {
  for (int16_t& weight : flowMap) weight = 0;
  for (int16_t& weight : letterWeights) weight = 0;
}
