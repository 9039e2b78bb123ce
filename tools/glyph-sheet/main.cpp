// glyph-sheet: draws every glyph of the five glyph sets, each with its index, at 1:1 and enlarged
// four times, then mock screens that put the pieces together (the small and big EGA boards, the
// CGA board, frames of border tiles), into one PNG. Every picture goes the game's own way: the
// glyphs are stored into the emulated adapter by drawGlyph and the board view, and the adapter's
// picture comes back through the machine's frame renderer.
//   glyph-sheet [--part NAME] [--zoom N] OUT.png
// NAME picks one part: ega-small, ega-big, cga, ega-border, cga-border, or of the mock screens
// board-small, board-big, board-cga, index-ega, index-cga, frame-ega, frame-cga, or all of these
// (boards). N is the
// enlargement of the second grid of each set (4 unless given).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/board.h"
#include "devices/retrace.h"
#include "display/blit.h"
#include "display/board_view.h"
#include "display/glyph_sets.h"
#include "display/video_modes.h"
#include "host/support/png_writer.h"
#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/render.h"
#include "shell/game_records.h"
#include "shell/help_pages.h"
#include "tiny_font.h"

namespace {

// ---- An RGB canvas ----

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Image(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  void set(int x, int y, uint32_t rgb) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = rgb;
  }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

constexpr uint32_t kSheetBackground = 0x202830;
constexpr uint32_t kLabelColour = 0xC8D0D8;
constexpr uint32_t kTitleColour = 0xFFFFFF;

void drawTinyText(Image& img, int x, int y, const std::string& text, uint32_t colour, int scale = 1) {
  for (char ch : text) {
    for (const TinyGlyph& g : kTinyFont) {
      if (g.ch != ch) continue;
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
          if (g.rows[r * 3 + c] == 'X')
            for (int sy = 0; sy < scale; ++sy)
              for (int sx = 0; sx < scale; ++sx) img.set(x + (c * scale) + sx, y + r * scale + sy, colour);
    }
    x += 4 * scale;
  }
}

// ---- The emulated machine ----

// Puts the machine and the game records back to their start, with the adapter in the graphics
// mode of `videoType` and the geometry and glyph set of `layoutKind`.
void startScreen(int16_t videoType, LayoutKind layoutKind) {
  pc::powerOn(nullptr);
  resetGameRecords();
  gameState.videoType = videoType;
  gameState.bigGlyphs = layoutKind == kBigLayout ? 1 : 0;
  pc::installAdapter(videoType);
  setLayout(layoutKind);
  enterGraphicsMode();
}

// The adapter's picture as the machine renders it.
Image screenImage() {
  static uint32_t frame[pc::kMaxFrameWidth * pc::kMaxFrameHeight];
  const pc::FrameSize size = pc::renderFrame(frame);
  Image img(size.width, size.height, 0);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) img.set(x, y, frame[y * size.width + x]);
  return img;
}

bool isMono(const GlyphSet& set) { return set.bytesPerGlyph == set.widthBytes * set.heightPx; }

// Glyph k of a set, stored into video memory by drawGlyph at the top left of the screen and read
// back from the rendered picture.
Image glyphImage(const GlyphSet& set, int k) {
  startScreen(isMono(set) ? CGA : EGA, kSmallLayout);
  drawGlyph(0, 0, set.widthBytes, set.heightPx, set.bytes + k * set.bytesPerGlyph);
  const Image screen = screenImage();
  Image img(set.widthBytes * 8, set.heightPx, 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.set(x, y, screen.at(x, y));
  return img;
}

void drawPicture(Image& img, int x, int y, const Image& pic, int scale) {
  for (int py = 0; py < pic.height; ++py)
    for (int px = 0; px < pic.width; ++px) {
      const uint32_t rgb = pic.at(px, py);
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx) img.set(x + px * scale + sx, y + py * scale + sy, rgb);
    }
}

// ---- One set: a 1:1 grid and an enlarged grid, each glyph under its index ----

constexpr int kMargin = 12;
constexpr int kPerRow = 16;
int zoom = 4;  // the enlargement of the second grid

int setSectionHeight(const GlyphSet& set) {
  const int rows = (set.glyphCount + kPerRow - 1) / kPerRow;
  const int small = rows * (set.heightPx + 10);
  const int big = rows * (set.heightPx * zoom + 12);
  return 14 + small + 8 + big + kMargin;
}

int setSectionWidth(const GlyphSet& set) {
  const int perRow = set.glyphCount < kPerRow ? set.glyphCount : kPerRow;
  return 2 * kMargin + perRow * (set.widthBytes * 8 * zoom + 8);
}

int drawSetSection(Image& img, int y, const GlyphSet& set, const char* title) {
  drawTinyText(img, kMargin, y, title, kTitleColour, 2);
  y += 14;
  const int w = set.widthBytes * 8;
  const int h = set.heightPx;
  for (int k = 0; k < set.glyphCount; ++k) {
    const int col = k % kPerRow;
    const int row = k / kPerRow;
    const int x = kMargin + col * (w + 10);
    const int top = y + row * (h + 10);
    drawTinyText(img, x, top, std::to_string(k), kLabelColour);
    drawPicture(img, x, top + 7, glyphImage(set, k), 1);
  }
  y += ((set.glyphCount + kPerRow - 1) / kPerRow) * (h + 10) + 8;
  for (int k = 0; k < set.glyphCount; ++k) {
    const int col = k % kPerRow;
    const int row = k / kPerRow;
    const int x = kMargin + col * (w * zoom + 8);
    const int top = y + row * (h * zoom + 12);
    drawTinyText(img, x, top, std::to_string(k), kLabelColour);
    drawPicture(img, x, top + 7, glyphImage(set, k), zoom);
  }
  y += ((set.glyphCount + kPerRow - 1) / kPerRow) * (h * zoom + 12) + kMargin;
  return y;
}

// ---- Mock screens ----

// A small repeatable random source for the mock boards.
struct MockRandom {
  uint32_t seed;
  int next(int n) {
    seed = seed * 22695477u + 1u;
    return int((seed >> 16) & 0x7FFF) % n;
  }
};

struct MockBoard {
  int cols, rows;
  int16_t cells[40 * 25];
  int16_t& at(int col, int row) { return cells[(row - 1) * cols + (col - 1)]; }
};

void stampDiamond(MockBoard& b, int x, int y) {
  b.at(x, y) = SLOPE_TL;
  b.at(x + 1, y) = SLOPE_TR;
  b.at(x, y + 1) = SLOPE_BL;
  b.at(x + 1, y + 1) = SLOPE_BR;
}

void stampOctagon(MockBoard& b, int x, int y) {
  b.at(x + 1, y) = SLOPE_TL;
  b.at(x + 2, y) = SLOPE_TR;
  b.at(x, y + 1) = SLOPE_TL;
  b.at(x + 1, y + 1) = BLOCK;
  b.at(x + 2, y + 1) = BLOCK;
  b.at(x + 3, y + 1) = SLOPE_TR;
  b.at(x, y + 2) = SLOPE_BL;
  b.at(x + 1, y + 2) = BLOCK;
  b.at(x + 2, y + 2) = BLOCK;
  b.at(x + 3, y + 2) = SLOPE_BR;
  b.at(x + 1, y + 3) = SLOPE_BL;
  b.at(x + 2, y + 3) = SLOPE_BR;
}

void stampShelf(MockBoard& b, int x, int y) {
  b.at(x, y) = GELIGNITE;
  b.at(x + 1, y) = GELIGNITE;
  for (int c = x - 1; c <= x + 2; ++c) b.at(c, y + 1) = WALL;
}

void putScore(MockBoard& b, int lastCol, int row, int value) {
  b.at(lastCol, row) = int16_t(48 + value % 10);
  b.at(lastCol - 1, row) = int16_t(48 + value / 10 % 10);
  b.at(lastCol - 2, row) = int16_t(48 + value / 100 % 10);
}

// A maze as the game builds one, in the small (big = false) or big layout, with a few letters
// taken out and balls on their way down, so that every kind of piece meets its neighbours.
MockBoard mockBoard(bool big) {
  MockBoard b{};
  b.cols = big ? 26 : 40;
  b.rows = big ? 16 : 25;
  const int firstCol = big ? 3 : 5, lastCol = big ? 24 : 36, lastRow = big ? 15 : 24;
  MockRandom rnd{big ? 7u : 3u};
  const int16_t extras[] = {NEGATOR, NEGATOR, BONUS, BONUS, DOUBLER, DOUBLER, REGENERATOR, GELIGNITE};
  for (int row = 1; row <= b.rows; ++row)
    for (int col = 1; col <= b.cols; ++col) {
      int16_t code = VOID;
      if (row == b.rows) code = WALL;
      else if (row == lastRow) code = EMPTY;
      else if (row == lastRow - 1 && (col < firstCol || col > lastCol)) code = WALL;
      else if (col < firstCol || col > lastCol) code = VOID;
      else if (col == firstCol || col == lastCol) code = WALL;
      else if (row <= 2) code = BALL;
      else code = rnd.next(100) < (big ? 7 : 4) ? extras[rnd.next(8)] : int16_t(1 + rnd.next(26));
      b.at(col, row) = code;
    }
  if (big) {
    for (int x : {3, 10, 23, 16}) stampDiamond(b, x, 11);
    for (int x : {6, 20}) stampDiamond(b, x, 8);
    for (int x : {7, 17}) stampOctagon(b, x, 3);
    stampShelf(b, 13, 13);
    b.at(9, 14) = REGENERATOR;
    b.at(19, 14) = REGENERATOR;
    // A letter taken out of the top rows, and its balls falling.
    for (int col = 4; col <= 23; ++col)
      if (b.at(col, 5) >= 1 && b.at(col, 5) <= 26) b.at(col, 5) = EMPTY;
    b.at(12, 5) = BALL;
    b.at(5, 2) = EMPTY;
    b.at(14, 6) = CURSOR;
    b.at(20, 6) = STAR;
    b.at(21, 6) = CROSS;
  } else {
    for (int x = firstCol; x < lastCol; x += 6) stampDiamond(b, x, 17);
    for (int x = firstCol + 3; x < lastCol; x += 6) stampDiamond(b, x, 14);
    for (int x = firstCol + 4; x < lastCol; x += 10) stampOctagon(b, x, 7);
    stampShelf(b, 8, 21);
    stampShelf(b, 20, 21);
    stampShelf(b, 32, 21);
    stampShelf(b, 15, 10);
    stampShelf(b, 25, 10);
    for (int col = 6; col <= 35; ++col)
      if (b.at(col, 4) >= 1 && b.at(col, 4) <= 26) b.at(col, 4) = EMPTY;
    b.at(9, 4) = BALL;
    b.at(22, 4) = BALL;
    b.at(9, 2) = EMPTY;
    b.at(22, 2) = EMPTY;
    b.at(12, 12) = CURSOR;
    b.at(26, 5) = STAR;
    b.at(27, 5) = CROSS;
    // The banner's box of walls with text inside, as at the end of a game.
    const char* text = "GAME OVER, HIT SPACE.";
    for (int i = 0; text[i]; ++i) {
      const char ch = text[i];
      b.at(10 + i, 20) = ch == ' ' ? EMPTY : int16_t(ch & 63);
    }
  }
  putScore(b, 3, lastRow, 100);
  putScore(b, b.cols, lastRow, 97);
  return b;
}

// The mock maze put into the game's Board and drawn by the board view, as the game redraws its
// screen.
void drawBoard(MockBoard& b) {
  for (int i = 0; i < kBoardCells; ++i) board[i] = VOID;
  for (int row = 1; row <= b.rows; ++row)
    for (int col = 1; col <= b.cols; ++col) board[row * kRowStride + col] = b.at(col, row);
  gameState.scoreLeft = 100;
  gameState.scoreRight = 97;
  redrawBoard();
}

// The frame of a text screen: random tiles 0..2 along the edges, tile 3 at the corners, and a
// patch of random tiles of every kind inside, drawn on the text-screen grid of tile cells.
void drawTileFrame(int16_t cols, int16_t rows) {
  MockRandom rnd{11};
  for (int16_t row = 1; row <= rows; ++row)
    for (int16_t col = 1; col <= cols; ++col) {
      const bool edge = row == 1 || row == rows || col == 1 || col == cols;
      const bool corner = (row == 1 || row == rows) && (col == 1 || col == cols);
      const bool patch = row >= 3 && row <= rows - 2 && col >= cols / 2 && col <= cols - 2;
      int tile = -1;
      if (corner) tile = 3;
      else if (edge) tile = rnd.next(3);
      else if (patch) tile = rnd.next(4);
      if (tile >= 0) drawCell(col, row, int16_t(tile));
    }
}

// A picture of `src` as a 4:3 monitor shows it, `scale` pixels wide per emulated pixel.
void drawAspect(Image& img, int x, int y, const Image& src, int scale) {
  const int outW = src.width * scale;
  const int outH = outW * 3 / 4;
  for (int oy = 0; oy < outH; ++oy) {
    const int sy = oy * src.height / outH;
    for (int ox = 0; ox < outW; ++ox) img.set(x + ox, y + oy, src.at(ox / scale, sy));
  }
}

// One mock screen: the picture at 1:1 on the left, as a 4:3 monitor shows it (x2) on the right.
Image mockPart(const Image& screen, const char* title) {
  Image img(3 * kMargin + screen.width * 3, 2 * kMargin + 14 + screen.width * 2 * 3 / 4, kSheetBackground);
  drawTinyText(img, kMargin, kMargin, title, kTitleColour, 2);
  const int y = kMargin + 14;
  for (int sy = 0; sy < screen.height; ++sy)
    for (int sx = 0; sx < screen.width; ++sx) img.set(kMargin + sx, y + sy, screen.at(sx, sy));
  drawAspect(img, 2 * kMargin + screen.width, y, screen, 2);
  return img;
}

Image boardScreen(bool big, bool cga) {
  startScreen(cga ? CGA : EGA, boardLayout(big ? 1 : 0));
  MockBoard b = mockBoard(big);
  drawBoard(b);
  return screenImage();
}

// The help pages' index of objects: a frame of walls, and lines of glyph text whose first
// character draws the object.
Image indexScreen(bool cga) {
  startScreen(cga ? CGA : EGA, kSmallLayout);
  drawObjectIndex();
  // Not on the game's page: the digits and punctuation, so the sheet shows them in place too.
  drawGlyphText("0123456789 ,-./:;<=>?", 10, 19);
  return screenImage();
}

Image frameScreen(bool cga) {
  startScreen(cga ? CGA : EGA, kTextLayout);
  drawTileFrame(26, 19);
  return screenImage();
}

Image setPart(const GlyphSet& set, const char* title) {
  Image img(setSectionWidth(set), kMargin + setSectionHeight(set), kSheetBackground);
  drawSetSection(img, kMargin, set, title);
  return img;
}

// Stacks parts one under the other.
Image stack(const std::vector<Image>& parts) {
  int w = 0, h = 0;
  for (const Image& p : parts) {
    if (p.width > w) w = p.width;
    h += p.height;
  }
  Image out(w, h, kSheetBackground);
  int y = 0;
  for (const Image& p : parts) {
    for (int sy = 0; sy < p.height; ++sy)
      for (int sx = 0; sx < p.width; ++sx) out.set(sx, y + sy, p.at(sx, sy));
    y += p.height;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string part;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--part") == 0 && i + 1 < argc) {
      part = argv[++i];
    } else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) {
      zoom = std::atoi(argv[++i]);
      if (zoom < 1 || zoom > 16) zoom = 4;
    } else if (!out && argv[i][0] != '-') {
      out = argv[i];
    } else {
      out = nullptr;
      break;
    }
  }
  if (!out) {
    std::fprintf(stderr,
                 "usage: glyph-sheet [--part NAME] [--zoom N] OUT.png\n"
                 "  NAME: ega-small, ega-big, cga, ega-border, cga-border,\n"
                 "        board-small, board-big, board-cga, index-ega, index-cga, frame-ega, frame-cga,\n"
                 "        boards\n");
    return 2;
  }
  std::vector<Image> parts;
  if (part.empty() || part == "ega-small") parts.push_back(setPart(egaSmallGlyphs, "EGA SMALL GLYPHS 16x14"));
  if (part.empty() || part == "ega-big") parts.push_back(setPart(egaBigGlyphs, "EGA BIG GLYPHS 24x21"));
  if (part.empty() || part == "cga") parts.push_back(setPart(cgaGlyphs, "CGA GLYPHS 16x8"));
  if (part.empty() || part == "ega-border") parts.push_back(setPart(egaBorderTiles, "EGA BORDER TILES 24x18"));
  if (part.empty() || part == "cga-border") parts.push_back(setPart(cgaBorderTiles, "CGA BORDER TILES 24x10"));
  const bool boards = part.empty() || part == "boards";
  if (boards || part == "board-small") parts.push_back(mockPart(boardScreen(false, false), "SMALL EGA BOARD"));
  if (boards || part == "board-big") parts.push_back(mockPart(boardScreen(true, false), "BIG EGA BOARD"));
  if (boards || part == "board-cga") parts.push_back(mockPart(boardScreen(false, true), "CGA BOARD"));
  if (boards || part == "index-ega") parts.push_back(mockPart(indexScreen(false), "EGA HELP INDEX PAGE"));
  if (boards || part == "index-cga") parts.push_back(mockPart(indexScreen(true), "CGA HELP INDEX PAGE"));
  if (boards || part == "frame-ega") parts.push_back(mockPart(frameScreen(false), "EGA TEXT SCREEN FRAME"));
  if (boards || part == "frame-cga") parts.push_back(mockPart(frameScreen(true), "CGA TEXT SCREEN FRAME"));
  if (parts.empty()) {
    std::fprintf(stderr, "glyph-sheet: unknown part '%s'\n", part.c_str());
    return 2;
  }
  const Image sheet = stack(parts);
  std::string error;
  if (!host::writePng(out, sheet.pixels.data(), sheet.width, sheet.height, error)) {
    std::fprintf(stderr, "glyph-sheet: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
