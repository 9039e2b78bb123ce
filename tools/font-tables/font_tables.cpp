// font-tables: makes the BIOS character sets of the emulated PC from X11 bitmap fonts.
//
//   font-tables --out FILE.cpp --font8x14 A.pcf.gz --font8x16 B.pcf.gz
//               --font8x8 C.pcf.gz --font8x8-rest D.pcf.gz
//
// Each of the 256 code page 437 characters takes the glyph of its Unicode equivalent, placed in
// the character cell on the font's baseline. The 8 x 8 set takes the ASCII characters (20h..7Eh)
// from --font8x8 and the others from --font8x8-rest (a narrower font, centred in the cell); its
// shade, box-drawing and block characters (B0h..DFh) are drawn here so that lines join across
// cells. A character that no font has stays blank and is named on standard error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "box_drawing.h"
#include "pc/text_grid.h"
#include "pcf_font.h"

using fonttables::PcfFont;
using fonttables::PcfGlyph;

namespace {

constexpr int kCellWidth = 8;

struct CharacterSet {
  const char* name;  // the table's name in the generated code
  int height;
  uint8_t rows[256][16] = {};
  std::vector<int> missing{};
};

// Draws a glyph into an 8-pixel-wide cell: the font's ascent-plus-descent box is centred
// vertically in the cell, and the glyph's pen position is xOffset pixels into the cell.
void placeGlyph(const PcfFont& font, const PcfGlyph& glyph, int cellHeight, int xOffset, uint8_t* rows) {
  const int top = (cellHeight - (font.fontAscent + font.fontDescent)) / 2;
  const int baseline = top + font.fontAscent;
  const int glyphHeight = glyph.ascent + glyph.descent;
  for (int y = 0; y < glyphHeight; ++y) {
    const int cellY = baseline - glyph.ascent + y;
    if (cellY < 0 || cellY >= cellHeight) continue;
    for (int x = 0; x < glyph.width; ++x) {
      const int cellX = xOffset + glyph.leftBearing + x;
      if (cellX < 0 || cellX >= kCellWidth || !glyph.ink(x, y)) continue;
      rows[cellY] = static_cast<uint8_t>(rows[cellY] | (0x80 >> cellX));
    }
  }
}

// 00h and the spaces are blank in every set without asking a font.
bool blankByDefinition(int byte) { return byte == 0x00 || byte == 0x20 || byte == 0xFF; }

void fillFromFont(CharacterSet& set, const PcfFont& font, int xOffset, int firstByte, int lastByte) {
  for (int byte = firstByte; byte <= lastByte; ++byte) {
    if (blankByDefinition(byte)) continue;
    const PcfGlyph* glyph = font.find(pc::cp437ToUnicode(static_cast<uint8_t>(byte)));
    if (!glyph) {
      set.missing.push_back(byte);
      continue;
    }
    placeGlyph(font, *glyph, set.height, xOffset, set.rows[byte]);
  }
}

// The pen offset that centres a fixed-width font's cells in an 8-pixel cell.
int centringOffset(const PcfFont& font) {
  const PcfGlyph* m = font.find(U'M');
  const int advance = m ? m->leftBearing + m->width : kCellWidth;
  return (kCellWidth - advance + 1) / 2;
}

void writeSet(std::FILE* out, const CharacterSet& set) {
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", set.name, set.height);
  for (int byte = 0; byte < 256; ++byte) {
    std::fprintf(out, "    {");
    for (int y = 0; y < set.height; ++y) std::fprintf(out, "%s0x%02X", y ? ", " : "", set.rows[byte][y]);
    std::fprintf(out, "},  // %02Xh\n", byte);
  }
  std::fprintf(out, "};\n\n");
}

void reportMissing(const CharacterSet& set) {
  if (set.missing.empty()) return;
  std::fprintf(stderr, "font-tables: %s: no glyph for", set.name);
  for (int byte : set.missing) std::fprintf(stderr, " %02Xh", byte);
  std::fprintf(stderr, " (left blank)\n");
}

std::string fileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* argument(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  throw std::runtime_error(std::string("missing argument ") + name);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string outPath = argument(argc, argv, "--out");
    const PcfFont font14 = fonttables::readPcfFont(argument(argc, argv, "--font8x14"));
    const PcfFont font16 = fonttables::readPcfFont(argument(argc, argv, "--font8x16"));
    const PcfFont font8 = fonttables::readPcfFont(argument(argc, argv, "--font8x8"));
    const PcfFont font8rest = fonttables::readPcfFont(argument(argc, argv, "--font8x8-rest"));

    static CharacterSet set14{"font8x14", 14};
    static CharacterSet set16{"font8x16", 16};
    static CharacterSet set8{"font8x8", 8};
    fillFromFont(set14, font14, 0, 0x00, 0xFF);
    fillFromFont(set16, font16, 0, 0x00, 0xFF);
    const int restOffset = centringOffset(font8rest);
    fillFromFont(set8, font8rest, restOffset, 0x00, 0x1F);
    fillFromFont(set8, font8, 0, 0x20, 0x7E);
    fillFromFont(set8, font8rest, restOffset, 0x7F, fonttables::kFirstDrawn - 1);
    for (int byte = fonttables::kFirstDrawn; byte <= fonttables::kLastDrawn; ++byte)
      fonttables::drawBoxCharacter(static_cast<uint8_t>(byte), set8.height, set8.rows[byte]);
    fillFromFont(set8, font8rest, restOffset, fonttables::kLastDrawn + 1, 0xFF);

    const std::string temporary = outPath + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out) throw std::runtime_error(outPath + ": cannot write");
    std::fprintf(out,
                 "// Generated at build time by tools/font-tables; do not edit. Made from:\n"
                 "//   8 x 14: %s\n//   8 x 16: %s\n//   8 x 8:  %s (ASCII), %s (the rest)\n"
                 "// See LICENSES/ for the fonts' notices.\n"
                 "#include \"pc/fonts.h\"\n\nnamespace pc {\n\n",
                 fileName(font14.path).c_str(), fileName(font16.path).c_str(), fileName(font8.path).c_str(),
                 fileName(font8rest.path).c_str());
    writeSet(out, set14);
    writeSet(out, set8);
    writeSet(out, set16);
    std::fprintf(out, "}  // namespace pc\n");
    if (std::fclose(out) != 0 || std::rename(temporary.c_str(), outPath.c_str()) != 0)
      throw std::runtime_error(outPath + ": cannot write");
    reportMissing(set14);
    reportMissing(set16);
    reportMissing(set8);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font-tables: %s\n", e.what());
    return 1;
  }
}
