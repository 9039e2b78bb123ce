// glyph-sheet: draws every glyph of the five glyph sets, each with its index, at 1:1 and enlarged
// four times, then mock screens that put the pieces together (the small and big EGA boards, the
// CGA board, frames of border tiles), into one PNG.
//   glyph-sheet [--part NAME] [--zoom N] OUT.png
// NAME picks one part: ega-small, ega-big, cga, ega-border, cga-border, or of the mock screens
// board-small, board-big, board-cga, frame-ega, frame-cga, or all of these (boards). N is the
// enlargement of the second grid of each set (4 unless given).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/glyph_sets.h"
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

// The default palette of the EGA/VGA 16-colour modes.
constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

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

// ---- Glyph pixels ----

// A decoded glyph: palette indices, rows of `width` pixels.
struct GlyphPicture {
  int width = 0;
  int height = 0;
  int indices[64 * 64] = {};
};

bool isMono(const GlyphSet& set) {
  return set.bytesPerGlyph == set.widthBytes * set.heightPx;
}

// Reads glyph k of a set in its byte format.
GlyphPicture glyphPicture(const GlyphSet& set, int k) {
  GlyphPicture pic;
  pic.width = set.widthBytes * 8;
  pic.height = set.heightPx;
  const uint8_t* bytes = set.bytes + k * set.bytesPerGlyph;
  const int planeBytes = set.widthBytes * set.heightPx;
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      const int byte = y * set.widthBytes + x / 8;
      const int bit = 7 - x % 8;
      int index = 0;
      if (isMono(set)) {
        index = ((bytes[byte] >> bit) & 1) ? 15 : 0;
      } else {
        for (int p = 0; p < 4; ++p) index |= ((bytes[p * planeBytes + byte] >> bit) & 1) << p;
      }
      pic.indices[y * pic.width + x] = index;
    }
  }
  return pic;
}

void drawPicture(Image& img, int x, int y, const GlyphPicture& pic, int scale) {
  for (int py = 0; py < pic.height; ++py)
    for (int px = 0; px < pic.width; ++px) {
      const uint32_t rgb = kPalette[pic.indices[py * pic.width + px]];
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
    drawPicture(img, x, top + 7, glyphPicture(set, k), 1);
  }
  y += ((set.glyphCount + kPerRow - 1) / kPerRow) * (h + 10) + 8;
  for (int k = 0; k < set.glyphCount; ++k) {
    const int col = k % kPerRow;
    const int row = k / kPerRow;
    const int x = kMargin + col * (w * zoom + 8);
    const int top = y + row * (h * zoom + 12);
    drawTinyText(img, x, top, std::to_string(k), kLabelColour);
    drawPicture(img, x, top + 7, glyphPicture(set, k), zoom);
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

constexpr int16_t kEmpty = 0, kVoid = 27, kBall = 29, kNegator = 30, kBonus = 31, kDoubler = 32,
                  kSlopeTL = 33, kSlopeTR = 34, kSlopeBL = 35, kSlopeBR = 36, kBlock = 37,
                  kWall = 38, kCursor = 39, kRegenerator = 40, kCross = 41, kStar = 42,
                  kGelignite = 43;

struct MockBoard {
  int cols, rows;
  int16_t cells[40 * 25];
  int16_t& at(int col, int row) { return cells[(row - 1) * cols + (col - 1)]; }
};

void stampDiamond(MockBoard& b, int x, int y) {
  b.at(x, y) = kSlopeTL;
  b.at(x + 1, y) = kSlopeTR;
  b.at(x, y + 1) = kSlopeBL;
  b.at(x + 1, y + 1) = kSlopeBR;
}

void stampOctagon(MockBoard& b, int x, int y) {
  b.at(x + 1, y) = kSlopeTL;
  b.at(x + 2, y) = kSlopeTR;
  b.at(x, y + 1) = kSlopeTL;
  b.at(x + 1, y + 1) = kBlock;
  b.at(x + 2, y + 1) = kBlock;
  b.at(x + 3, y + 1) = kSlopeTR;
  b.at(x, y + 2) = kSlopeBL;
  b.at(x + 1, y + 2) = kBlock;
  b.at(x + 2, y + 2) = kBlock;
  b.at(x + 3, y + 2) = kSlopeBR;
  b.at(x + 1, y + 3) = kSlopeBL;
  b.at(x + 2, y + 3) = kSlopeBR;
}

void stampShelf(MockBoard& b, int x, int y) {
  b.at(x, y) = kGelignite;
  b.at(x + 1, y) = kGelignite;
  for (int c = x - 1; c <= x + 2; ++c) b.at(c, y + 1) = kWall;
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
  const int16_t extras[] = {kNegator, kNegator, kBonus, kBonus, kDoubler, kDoubler, kRegenerator, kGelignite};
  for (int row = 1; row <= b.rows; ++row)
    for (int col = 1; col <= b.cols; ++col) {
      int16_t code = kVoid;
      if (row == b.rows) code = kWall;
      else if (row == lastRow) code = kEmpty;
      else if (row == lastRow - 1 && (col < firstCol || col > lastCol)) code = kWall;
      else if (col < firstCol || col > lastCol) code = kVoid;
      else if (col == firstCol || col == lastCol) code = kWall;
      else if (row <= 2) code = kBall;
      else code = rnd.next(100) < (big ? 7 : 4) ? extras[rnd.next(8)] : int16_t(1 + rnd.next(26));
      b.at(col, row) = code;
    }
  if (big) {
    for (int x : {3, 10, 23, 16}) stampDiamond(b, x, 11);
    for (int x : {6, 20}) stampDiamond(b, x, 8);
    for (int x : {7, 17}) stampOctagon(b, x, 3);
    stampShelf(b, 13, 13);
    b.at(9, 14) = kRegenerator;
    b.at(19, 14) = kRegenerator;
    // A letter taken out of the top rows, and its balls falling.
    for (int col = 4; col <= 23; ++col)
      if (b.at(col, 5) >= 1 && b.at(col, 5) <= 26) b.at(col, 5) = kEmpty;
    b.at(12, 5) = kBall;
    b.at(5, 2) = kEmpty;
    b.at(14, 6) = kCursor;
    b.at(20, 6) = kStar;
    b.at(21, 6) = kCross;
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
      if (b.at(col, 4) >= 1 && b.at(col, 4) <= 26) b.at(col, 4) = kEmpty;
    b.at(9, 4) = kBall;
    b.at(22, 4) = kBall;
    b.at(9, 2) = kEmpty;
    b.at(22, 2) = kEmpty;
    b.at(12, 12) = kCursor;
    b.at(26, 5) = kStar;
    b.at(27, 5) = kCross;
    // The banner's box of walls with text inside, as at the end of a game.
    const char* text = "GAME OVER, HIT SPACE.";
    for (int i = 0; text[i]; ++i) {
      const char ch = text[i];
      b.at(10 + i, 20) = ch == ' ' ? kEmpty : int16_t(ch & 63);
    }
  }
  putScore(b, 3, lastRow, 100);
  putScore(b, b.cols, lastRow, 97);
  return b;
}

void drawBoard(Image& img, int x, int y, MockBoard& b, const GlyphSet& set) {
  const int w = set.widthBytes * 8, h = set.heightPx;
  for (int row = 1; row <= b.rows; ++row)
    for (int col = 1; col <= b.cols; ++col)
      drawPicture(img, x + (col - 1) * w, y + (row - 1) * h, glyphPicture(set, b.at(col, row)), 1);
}

// The frame of a text screen: random tiles 0..2 along the edges, tile 3 at the corners, and a
// patch of random tiles of every kind inside.
void drawTileFrame(Image& img, int x, int y, const GlyphSet& tiles, int cols, int rows) {
  MockRandom rnd{11};
  const int w = tiles.widthBytes * 8, h = tiles.heightPx;
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= cols; ++col) {
      const bool edge = row == 1 || row == rows || col == 1 || col == cols;
      const bool corner = (row == 1 || row == rows) && (col == 1 || col == cols);
      const bool patch = row >= 3 && row <= rows - 2 && col >= cols / 2 && col <= cols - 2;
      int tile = -1;
      if (corner) tile = 3;
      else if (edge) tile = rnd.next(3);
      else if (patch) tile = rnd.next(4);
      if (tile >= 0) drawPicture(img, x + (col - 1) * w, y + (row - 1) * h, glyphPicture(tiles, tile), 1);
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
  Image screen(640, cga ? 200 : 350, 0x000000);
  MockBoard b = mockBoard(big);
  drawBoard(screen, 0, 0, b, cga ? cgaGlyphs : big ? egaBigGlyphs : egaSmallGlyphs);
  return screen;
}

Image frameScreen(bool cga) {
  Image screen(640, cga ? 200 : 350, 0x000000);
  drawTileFrame(screen, 8, cga ? 5 : 4, cga ? cgaBorderTiles : egaBorderTiles, 26, 19);
  return screen;
}

Image setPart(const GlyphSet& set, const char* title) {
  Image img(setSectionWidth(set), kMargin + setSectionHeight(set), kSheetBackground);
  drawSetSection(img, kMargin, set, title);
  return img;
}

// ---- PNG ----

bool writePng(const char* path, const Image& img) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(img.width) * 3);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint32_t rgb = img.at(x, y);
      row[size_t(x) * 3 + 0] = uint8_t(rgb >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(rgb >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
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
                 "        board-small, board-big, board-cga, frame-ega, frame-cga, boards\n");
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
  if (boards || part == "frame-ega") parts.push_back(mockPart(frameScreen(false), "EGA TEXT SCREEN FRAME"));
  if (boards || part == "frame-cga") parts.push_back(mockPart(frameScreen(true), "CGA TEXT SCREEN FRAME"));
  if (parts.empty()) {
    std::fprintf(stderr, "glyph-sheet: unknown part '%s'\n", part.c_str());
    return 2;
  }
  if (!writePng(out, stack(parts))) {
    std::fprintf(stderr, "glyph-sheet: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
