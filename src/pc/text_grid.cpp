// The text grid: what the teletype wrote at each text cell and nothing has drawn over since.
#include "pc/text_grid.h"

#include <cstring>

#include "pc/adapter_state.h"

namespace pc {

namespace {

constexpr uint8_t kUnknown = 0x20;

// The graphics modes' grid. In text mode the screen memory itself is the grid.
uint8_t graphicsGrid[kTextRows][kTextColumns];

bool inGrid(int column, int row) {
  return column >= 0 && column < kTextColumns && row >= 0 && row < kTextRows;
}

}  // namespace

void textGridClear() { std::memset(graphicsGrid, kUnknown, sizeof graphicsGrid); }

void textGridNote(int column, int row, uint8_t character) {
  if (inGrid(column, row)) graphicsGrid[row][column] = character;
}

void textGridForget(int column, int row, int count) {
  for (int c = column; c < column + count; ++c)
    if (inGrid(c, row)) graphicsGrid[row][c] = kUnknown;
}

void textGridScrollUp() {
  std::memmove(graphicsGrid[0], graphicsGrid[1], sizeof graphicsGrid - sizeof graphicsGrid[0]);
  std::memset(graphicsGrid[kTextRows - 1], kUnknown, sizeof graphicsGrid[0]);
}

uint8_t textGridChar(int column, int row) {
  if (!inGrid(column, row)) return kUnknown;
  const AdapterState& a = adapterState();
  if (a.mode == VideoMode::Text80x25) return a.b800[(row * kTextColumns + column) * 2];
  return graphicsGrid[row][column];
}

std::string textGridRowUtf8(int row) {
  std::string out;
  out.reserve(kTextColumns * 3);
  for (int column = 0; column < kTextColumns; ++column)
    appendUtf8(out, cp437ToUnicode(textGridChar(column, row)));
  return out;
}

}  // namespace pc
