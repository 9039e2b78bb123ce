// The shade, box-drawing and block characters of code page 437 (B0h..DFh) drawn for a character
// cell of any size, so that lines meet the cell edges where the neighbouring cells' lines do.
#pragma once
#include <cstdint>

namespace fonttables {

constexpr int kFirstDrawn = 0xB0;
constexpr int kLastDrawn = 0xDF;

// Draws character `byte` (B0h..DFh) into `rows` (cellHeight bytes, bit 7 the leftmost pixel) of
// an 8-pixel-wide cell.
void drawBoxCharacter(uint8_t byte, int cellHeight, uint8_t* rows);

}  // namespace fonttables
