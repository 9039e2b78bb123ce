// The end of a game: no ball or no letter left in the play area.
#include "rules/end_of_game.h"

#include "common/int16.h"
#include "rules/ball_list.h"

int16_t codeCounts[kGlyphCodes];

int16_t countCells() {
  // Four tallies, each cell of a group of four in its own, so that runs of one code do not wait
  // on each other's count.
  int tallies[4][kGlyphCodes] = {};
  int cells = 0;
  const int16_t stride = geometry.rowStride;
  const int16_t firstCol = geometry.firstCol;
  const int16_t lastCol = geometry.lastCol;
  const auto counted = [](CellCode code) {
    return static_cast<int>(static_cast<uint16_t>(code - LETTER_A) <= VOID - LETTER_A);
  };
  for (int16_t row = geometry.lastRow; row >= geometry.firstRow; --row) {
    const CellCode* rowCells = board + row * stride;
    int col = lastCol;
    for (; col - 3 >= firstCol; col -= 4) {
      const CellCode a = rowCells[col], b = rowCells[col - 1], c = rowCells[col - 2],
                     d = rowCells[col - 3];
      ++tallies[0][a & 63];
      ++tallies[1][b & 63];
      ++tallies[2][c & 63];
      ++tallies[3][d & 63];
      cells += counted(a) + counted(b) + counted(c) + counted(d);
    }
    for (; col >= firstCol; --col) {
      ++tallies[0][rowCells[col] & 63];
      cells += counted(rowCells[col]);
    }
  }
  for (int16_t code = 0; code < kGlyphCodes; ++code) {
    codeCounts[code] =
        i16(tallies[0][code] + tallies[1][code] + tallies[2][code] + tallies[3][code]);
  }
  return i16(cells);
}

int16_t gameIsOver() {
  buildBallList();
  if (ballCount != 0 && countCells() != 0) return 0;
  return 1;
}

void resetCodeCounts() {
  for (int16_t& count : codeCounts) count = 0;
}
