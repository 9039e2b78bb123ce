// The maze generator. The maze is built column by column, each column top to bottom, so one seed
// always gives the same maze; then the shapes of the layout bits are stamped over it and the walls,
// the channel and the floor are laid.
#include "rules/maze_generator.h"

#include <array>
#include <cstddef>

#include "common/int16.h"
#include "rules/rng.h"

const CellCode extraObjects[8] = {NEGATOR, NEGATOR, BONUS,       BONUS,
                                  DOUBLER, DOUBLER, REGENERATOR, GELIGNITE};

namespace {

void put(int16_t col, int16_t row, CellCode code) { board[cellIndex(col, row)] = code; }

// Stamps on one row at the anchors x = start, start + step, ... while x < lastCol.
void stampRowOfDiamonds(int16_t start, int16_t step, int16_t row) {
  for (int16_t x = start; x < geometry.lastCol; x = i16(x + step)) {
    stampDiamond(x, row);
  }
}

void stampRowOfOctagons(int16_t start, int16_t step, int16_t row) {
  for (int16_t x = start; x < geometry.lastCol; x = i16(x + step)) {
    stampOctagon(x, row);
  }
}

void stampSmallLayout(int16_t bits) {
  const int16_t first = geometry.firstCol;
  if (bits & 1) stampRowOfDiamonds(first, 6, 17);
  if (bits & 2) stampRowOfDiamonds(i16(first + 3), 6, 14);
  if (bits & 4) stampRowOfOctagons(i16(first + 4), 10, 7);
  if (bits & 8) {
    stampShelf(8, 21);
    stampShelf(20, 21);
    stampShelf(32, 21);
    stampShelf(15, 10);
    stampShelf(25, 10);
  }
}

void stampBigLayout(int16_t bits) {
  const int16_t first = geometry.firstCol;
  const int16_t last = geometry.lastCol;
  if (bits & 1) {
    stampDiamond(first, 11);
    stampDiamond(i16(first + 7), 11);
    stampDiamond(i16(last - 1), 11);
    stampDiamond(i16(last - 8), 11);
  }
  if (bits & 2) {
    stampDiamond(i16(first + 3), 8);
    stampDiamond(i16(last - 4), 8);
  }
  if (bits & 4) stampRowOfOctagons(i16(first + 4), 10, 3);
  if (bits & 8) {
    stampShelf(13, 13);
    put(9, 14, REGENERATOR);
    put(19, 14, REGENERATOR);
  }
}

// The letters of the interior, with the chance of an extra object from row firstRow + 7 down.
void fillColumns() {
  const int16_t extraThreshold = i16(31500 - 1000 * gameState.bigGlyphs);
  for (int16_t col = i16(geometry.firstCol + 1); col <= geometry.lastCol - 1; ++col) {
    for (int16_t row = geometry.firstRow; row <= geometry.lastRow; ++row) {
      if (row <= geometry.firstRow + 1) {
        put(col, row, BALL);
      } else if (row == geometry.lastRow) {
        put(col, row, EMPTY);
      } else {
        const int16_t n = drawRandom();
        put(col, row, static_cast<CellCode>(n % gameState.alphabetSize + 1));
        if (row > geometry.firstRow + 6 && gameState.extrasOn == 1) {
          const int16_t r = drawRandom();
          if (r > extraThreshold) {
            const int16_t k = drawRandom();
            put(col, row, extraObjects[k % 8]);
          }
        }
      }
    }
  }
}

}  // namespace

void stampDiamond(int16_t x, int16_t y) {
  const auto x1 = i16(x + 1);
  const auto y1 = i16(y + 1);
  put(x, y, SLOPE_TL);
  put(x1, y, SLOPE_TR);
  put(x, y1, SLOPE_BL);
  put(x1, y1, SLOPE_BR);
}

void stampOctagon(int16_t x, int16_t y) {
  // The four corner cells keep what they held.
  static constexpr CellCode kShape[4][4] = {
      {-1, SLOPE_TL, SLOPE_TR, -1},
      {SLOPE_TL, BLOCK, BLOCK, SLOPE_TR},
      {SLOPE_BL, BLOCK, BLOCK, SLOPE_BR},
      {-1, SLOPE_BL, SLOPE_BR, -1},
  };
  for (int16_t dy = 0; dy < 4; ++dy) {
    for (int16_t dx = 0; dx < 4; ++dx) {
      if (kShape[dy][dx] >= 0) {
        put(i16(x + dx), i16(y + dy), kShape[dy][dx]);
      }
    }
  }
}

void stampShelf(int16_t x, int16_t y) {
  put(x, y, GELIGNITE);
  put(i16(x + 1), y, GELIGNITE);
  for (int16_t dx = -1; dx <= 2; ++dx) put(i16(x + dx), i16(y + 1), WALL);
}

void generateMaze(uint16_t seed) {
  seedRng(seed);

  gameState.autoPlay = 0;
  gameState.doubleMode = 0;
  gameState.negateMode = 0;
  gameState.scoreRight = 100;
  gameState.scoreLeft = 100;

  for (CellCode& cell : board) cell = VOID;

  // The hopper roofs: only the parts of this row outside the side walls survive.
  const auto roofRow = i16(geometry.lastRow - 1);
  for (int16_t col = 1; col <= geometry.boardCols; ++col) put(col, roofRow, WALL);

  fillColumns();

  if (gameState.bigGlyphs == 0) {
    stampSmallLayout(gameState.layout);
  } else {
    stampBigLayout(gameState.layout);
  }

  for (int16_t row = geometry.firstRow; row <= geometry.lastRow; ++row) {
    put(geometry.firstCol, row, WALL);
    put(geometry.lastCol, row, WALL);
  }

  const auto floorRow = i16(geometry.lastRow + 1);
  for (int16_t col = 1; col <= geometry.boardCols; ++col) {
    put(col, geometry.lastRow, EMPTY);
    put(col, floorRow, WALL);
  }
}

namespace {

// The cells placeAtRandom picks from: columns firstCol .. lastCol-1, rows firstRow+2 .. lastRow-2.
struct PlacementArea {
  int16_t firstCol, cols, firstRow, rows;
};

PlacementArea placementArea() {
  return PlacementArea{geometry.firstCol, i16(geometry.lastCol - geometry.firstCol),
                       i16(geometry.firstRow + 2), i16(geometry.lastRow - geometry.firstRow - 3)};
}

constexpr int16_t kPlacementTries = 101;

// Up to 101 random cells of the area, two draws each; after the 101st, one more pair of draws and
// 0. 1 when `code` went into an EMPTY one. The draws of four tries at a time are computed side by
// side from the seed before them; the seed is left after the last draw of the last try made.
int16_t tryRandomCells(CellCode code, const PlacementArea& area) {
  constexpr std::size_t kBatch = 4;
  static constexpr auto kSteps = [] {
    std::array<DrawSteps, 2 * kBatch + 1> steps{};
    for (uint32_t n = 0; n < steps.size(); ++n) steps[n] = drawSteps(n);
    return steps;
  }();
  const DrawDivisor cols(area.cols);
  const DrawDivisor rows(area.rows);
  int16_t tries = 0;
  for (;;) {
    const uint32_t start = rngState;
    uint32_t colSeed[kBatch], rowSeed[kBatch];
    for (std::size_t k = 0; k < kBatch; ++k) {
      colSeed[k] = seedAfter(start, kSteps[2 * k + 1]);
      rowSeed[k] = seedAfter(start, kSteps[2 * k + 2]);
    }
    for (std::size_t k = 0; k < kBatch; ++k) {
      const auto col = i16(cols.remainder(drawnValue(colSeed[k])) + area.firstCol);
      const auto row = i16(rows.remainder(drawnValue(rowSeed[k])) + area.firstRow);
      if (tries >= kPlacementTries) {
        rngState = rowSeed[k];
        return 0;
      }
      ++tries;
      if (getCell(col, row) != EMPTY) continue;
      rngState = rowSeed[k];
      setCell(col, row, code);
      return 1;
    }
    rngState = rowSeed[kBatch - 1];
  }
}

}  // namespace

int16_t placeAtRandom(CellCode code) { return tryRandomCells(code, placementArea()); }

int16_t countPlaceableCells() {
  const PlacementArea area = placementArea();
  int16_t count = 0;
  for (int16_t row = area.firstRow; row < area.firstRow + area.rows; ++row) {
    const CellCode* cells = board + row * geometry.rowStride;
    for (int16_t col = area.firstCol; col < area.firstCol + area.cols; ++col) {
      if (cells[col] == EMPTY) ++count;
    }
  }
  return count;
}

int16_t placeAtRandom(CellCode code, int16_t& emptyCells) {
  if (emptyCells == 0) {
    // Every try would find its cell full: the same draws, without looking.
    skipDraws(2 * (kPlacementTries + 1));
    return 0;
  }
  const int16_t placed = tryRandomCells(code, placementArea());
  emptyCells = i16(emptyCells - placed);
  return placed;
}
