// Box drawing by arms: every line character is up to four arms (up, down, left, right) from the
// cell's centre to its edges, each single or double. A single line runs through the centre column
// cx (or row cy); a double line is two rails, one pixel either side of it. Where arms meet, each
// line stops on the rail that closes the joint, so corners are closed and crossings stay open
// exactly as the character shows them.
#include "box_drawing.h"

namespace fonttables {

namespace {

constexpr int kCellWidth = 8;

struct Arms {
  int up, down, left, right;  // 0 none, 1 single, 2 double
};

// B3h..DAh in code page order.
constexpr Arms kLineArms[] = {
    {1, 1, 0, 0},  // B3 │
    {1, 1, 1, 0},  // B4 ┤
    {1, 1, 2, 0},  // B5 ╡
    {2, 2, 1, 0},  // B6 ╢
    {0, 2, 1, 0},  // B7 ╖
    {0, 1, 2, 0},  // B8 ╕
    {2, 2, 2, 0},  // B9 ╣
    {2, 2, 0, 0},  // BA ║
    {0, 2, 2, 0},  // BB ╗
    {2, 0, 2, 0},  // BC ╝
    {2, 0, 1, 0},  // BD ╜
    {1, 0, 2, 0},  // BE ╛
    {0, 1, 1, 0},  // BF ┐
    {1, 0, 0, 1},  // C0 └
    {1, 0, 1, 1},  // C1 ┴
    {0, 1, 1, 1},  // C2 ┬
    {1, 1, 0, 1},  // C3 ├
    {0, 0, 1, 1},  // C4 ─
    {1, 1, 1, 1},  // C5 ┼
    {1, 1, 0, 2},  // C6 ╞
    {2, 2, 0, 1},  // C7 ╟
    {2, 0, 0, 2},  // C8 ╚
    {0, 2, 0, 2},  // C9 ╔
    {2, 0, 2, 2},  // CA ╩
    {0, 2, 2, 2},  // CB ╦
    {2, 2, 0, 2},  // CC ╠
    {0, 0, 2, 2},  // CD ═
    {2, 2, 2, 2},  // CE ╬
    {1, 0, 2, 2},  // CF ╧
    {2, 0, 1, 1},  // D0 ╨
    {0, 1, 2, 2},  // D1 ╤
    {0, 2, 1, 1},  // D2 ╥
    {2, 0, 0, 1},  // D3 ╙
    {1, 0, 0, 2},  // D4 ╘
    {0, 1, 0, 2},  // D5 ╒
    {0, 2, 0, 1},  // D6 ╓
    {2, 2, 1, 1},  // D7 ╫
    {1, 1, 2, 2},  // D8 ╪
    {1, 0, 1, 0},  // D9 ┘
    {0, 1, 0, 1},  // DA ┌
};

void setPixel(uint8_t* rows, int cellHeight, int x, int y) {
  if (x >= 0 && x < kCellWidth && y >= 0 && y < cellHeight)
    rows[y] = static_cast<uint8_t>(rows[y] | (0x80 >> x));
}

void verticalLine(uint8_t* rows, int h, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) setPixel(rows, h, x, y);
}

void horizontalLine(uint8_t* rows, int h, int y, int x0, int x1) {
  for (int x = x0; x <= x1; ++x) setPixel(rows, h, x, y);
}

void drawLines(const Arms& a, int h, uint8_t* rows) {
  const int cx = kCellWidth / 2 - 1, cy = h / 2 - 1;
  const int vertical = a.up > a.down ? a.up : a.down;        // style of the vertical arms
  const int horizontal = a.left > a.right ? a.left : a.right;  // style of the horizontal arms

  // Where a vertical line at column x, coming from the top (fromTop) or the bottom, stops.
  auto verticalEnd = [&](int x, bool fromTop) {
    const int near = fromTop ? cy - 1 : cy + 1;  // the horizontal rail on this arm's side
    const int far = fromTop ? cy + 1 : cy - 1;
    const bool opposite = fromTop ? a.down : a.up;
    if (horizontal < 2) return cy;
    if (vertical == 1) return (a.left && a.right && !opposite) ? near : far;
    const bool sideArm = x < cx ? a.left : a.right;
    if (sideArm) return near;
    return opposite ? cy : far;
  };
  auto horizontalEnd = [&](int y, bool fromLeft) {
    const int near = fromLeft ? cx - 1 : cx + 1;
    const int far = fromLeft ? cx + 1 : cx - 1;
    const bool opposite = fromLeft ? a.right : a.left;
    if (vertical < 2) return cx;
    if (horizontal == 1) return (a.up && a.down && !opposite) ? near : far;
    const bool sideArm = y < cy ? a.up : a.down;
    if (sideArm) return near;
    return opposite ? cx : far;
  };

  // The columns (or rows) of an arm's lines around the centre column (or row) c.
  auto linesOf = [](int style, int c, int* at) {
    if (style == 1) {
      at[0] = c;
      return 1;
    }
    at[0] = c - 1;
    at[1] = c + 1;
    return 2;
  };
  int at[2];
  if (a.up)
    for (int i = 0, n = linesOf(a.up, cx, at); i < n; ++i)
      verticalLine(rows, h, at[i], 0, verticalEnd(at[i], true));
  if (a.down)
    for (int i = 0, n = linesOf(a.down, cx, at); i < n; ++i)
      verticalLine(rows, h, at[i], verticalEnd(at[i], false), h - 1);
  if (a.left)
    for (int i = 0, n = linesOf(a.left, cy, at); i < n; ++i)
      horizontalLine(rows, h, at[i], 0, horizontalEnd(at[i], true));
  if (a.right)
    for (int i = 0, n = linesOf(a.right, cy, at); i < n; ++i)
      horizontalLine(rows, h, at[i], horizontalEnd(at[i], false), kCellWidth - 1);
}

}  // namespace

void drawBoxCharacter(uint8_t byte, int cellHeight, uint8_t* rows) {
  for (int y = 0; y < cellHeight; ++y) rows[y] = 0;
  switch (byte) {
    case 0xB0:  // light shade: one pixel in four, a pattern that tiles across cells
      for (int y = 0; y < cellHeight; ++y) rows[y] = (y & 1) ? 0x22 : 0x88;
      return;
    case 0xB1:  // medium shade: a checkerboard
      for (int y = 0; y < cellHeight; ++y) rows[y] = (y & 1) ? 0x55 : 0xAA;
      return;
    case 0xB2:  // dark shade: the light shade's complement, shifted
      for (int y = 0; y < cellHeight; ++y) rows[y] = (y & 1) ? 0x77 : 0xDD;
      return;
    case 0xDB:  // full block
      for (int y = 0; y < cellHeight; ++y) rows[y] = 0xFF;
      return;
    case 0xDC:  // lower half
      for (int y = cellHeight / 2; y < cellHeight; ++y) rows[y] = 0xFF;
      return;
    case 0xDD:  // left half
      for (int y = 0; y < cellHeight; ++y) rows[y] = 0xF0;
      return;
    case 0xDE:  // right half
      for (int y = 0; y < cellHeight; ++y) rows[y] = 0x0F;
      return;
    case 0xDF:  // upper half
      for (int y = 0; y < cellHeight / 2; ++y) rows[y] = 0xFF;
      return;
    default:
      if (byte >= 0xB3 && byte <= 0xDA) drawLines(kLineArms[byte - 0xB3], cellHeight, rows);
      return;
  }
}

}  // namespace fonttables
