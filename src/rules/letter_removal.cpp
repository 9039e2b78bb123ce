// Removing a letter: ten flash frames (STAR and the letter in turn), then every cell cleared.
#include "common/int16.h"
#include "common/move_view.h"
#include "rules/moves.h"

namespace {

constexpr int16_t kFlashFrames = 10;

// The cells removeLetter visits, in its order: rows firstRow .. lastRow-1 top to bottom, each
// from column firstCol to lastCol-1.
template <typename Visit>
void forEachPlayCell(Visit visit) {
  const int16_t stride = geometry.rowStride;
  const int16_t firstCol = geometry.firstCol;
  const int16_t endCol = geometry.lastCol;
  const int16_t endRow = geometry.lastRow;
  for (int16_t row = geometry.firstRow; row < endRow; ++row) {
    const int rowStart = row * stride;
    for (int16_t col = firstCol; col < endCol; ++col) visit(rowStart + col, col, row);
  }
}

// The flash frames and the clearing of the cells at `indexes` (those of `letter`, in the order
// forEachPlayCell finds them). Returns how many cells it cleared.
int16_t removeCells(CellCode letter, const int16_t* indexes, int16_t count) {
  const int16_t stride = geometry.rowStride;
  const auto colOf = [stride](int16_t index) { return i16(index % stride); };
  const auto rowOf = [stride](int16_t index) { return i16(index / stride); };

  if (movesShown()) {
    int16_t shown = STAR;
    for (int16_t frame = 0; frame < kFlashFrames; ++frame) {
      for (int16_t i = 0; i < count; ++i) moveView().cell(colOf(indexes[i]), rowOf(indexes[i]), shown);
      moveView().retrace();
      moveView().retrace();
      shown = i16(letter + STAR - shown);
    }
    for (int16_t i = 0; i < count; ++i) setCell(colOf(indexes[i]), rowOf(indexes[i]), EMPTY);
  } else {
    for (int16_t i = 0; i < count; ++i) storeCell(indexes[i], EMPTY);
  }
  return count;
}

}  // namespace

int16_t countRemovable(CellCode letter) {
  int16_t count = 0;
  forEachPlayCell([&](int index, int16_t, int16_t) {
    if (board[index] == letter) ++count;
  });
  return count;
}

void findLetterCells(LetterCells& where) {
  for (int16_t& count : where.count) count = 0;
  // Every cell is filed, those without a letter under 0, so that the pass takes no branch.
  forEachPlayCell([&](int index, int16_t, int16_t) {
    const CellCode code = board[index];
    const int isLetter = static_cast<uint16_t>(code - LETTER_A) <= LETTER_Z - LETTER_A;
    const auto letter = i16(code & -isLetter);
    where.cells[letter][where.count[letter]++] = i16(index);
  });
}

int16_t removeLetter(CellCode letter) {
  int16_t indexes[kBoardCells];
  int16_t count = 0;
  forEachPlayCell([&](int index, int16_t, int16_t) {
    if (board[index] == letter) indexes[count++] = i16(index);
  });
  return removeCells(letter, indexes, count);
}

int16_t removeLetterAt(CellCode letter, const LetterCells& where) {
  return removeCells(letter, where.cells[letter], where.count[letter]);
}
