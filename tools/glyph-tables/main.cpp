// glyph-tables: turns the glyph art files into the C++ source of the glyph sets.
//   glyph-tables OUT.cpp ART.txt...
// Each art file holds one set (see glyph_art.h); a fault in any of them stops the build with the
// file, the line and what is wrong.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "glyph_art.h"

namespace {

// Binary mode keeps the bytes as they are, since parseGlyphArt strips a CR before the LF itself.
// An empty file still returns true and is then reported by the parser as having no 'set' line.
bool readFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Needs a set that parseGlyphArt accepted: only then are there glyphCount names and glyphCount *
// perGlyph bytes to index.
void writeSet(std::ostream& out, const glyph_art::GlyphSetArt& set) {
  const int perGlyph = set.bytesPerGlyph();
  const int perRow = set.bytesPerRow();
  out << "\n// " << set.name << ": " << set.glyphCount << " glyphs of " << set.width << " x "
      << set.height << ", " << (set.format == glyph_art::Format::Planar16 ? "16" : "2")
      << " colours\n";
  out << "const uint8_t " << set.name << "Bytes[" << set.glyphCount * perGlyph << "] = {\n";
  char hex[8];
  for (int g = 0; g < set.glyphCount; ++g) {
    out << "  // " << g << " " << set.glyphNames[static_cast<size_t>(g)] << "\n";
    // One output line per pixel row of one plane. An 8 x 14 planar16 glyph has perRow 1 and
    // perGlyph 56, so it takes 56 lines, the first 14 of them plane 0; in mono it takes 14.
    for (int i = 0; i < perGlyph; i += perRow) {
      out << "  ";
      for (int j = 0; j < perRow; ++j) {
        std::snprintf(hex, sizeof hex, "0x%02X,", set.bytes[static_cast<size_t>(g * perGlyph + i + j)]);
        out << hex;
      }
      out << "\n";
    }
  }
  out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: glyph-tables OUT.cpp ART.txt...\n");
    return 2;
  }
  std::ostringstream code;
  code << "// Made by glyph-tables from the glyph art files; edit those, not this.\n"
          "#include \"display/glyph_sets.h\"\n"
          "\nnamespace {\n";
  // Collected apart from the byte arrays, because these definitions go after the closing brace of
  // the unnamed namespace that holds the arrays.
  std::ostringstream sets;
  for (int a = 2; a < argc; ++a) {
    std::string text;
    if (!readFile(argv[a], text)) {
      std::fprintf(stderr, "%s: cannot read the file\n", argv[a]);
      return 1;
    }
    glyph_art::GlyphSetArt set;
    const glyph_art::ParseResult result = glyph_art::parseGlyphArt(text, set);
    if (!result.ok) {
      std::fprintf(stderr, "%s:%d: error: %s\n", argv[a], result.errorLine, result.error.c_str());
      return 1;
    }
    writeSet(code, set);
    sets << "const GlyphSet " << set.name << " = {" << set.name << "Bytes, " << set.glyphCount
         << ", " << set.bytesPerRow() << ", " << set.height << ", " << set.bytesPerGlyph()
         << "};\n";
  }
  code << "\n}  // namespace\n\n" << sets.str();

  const std::string outPath = argv[1];
  // Reached only when every art file has parsed. Writing beside the target and renaming keeps an
  // earlier output intact if an art file is faulty or the write is seen to fail; the inner block
  // closes the stream before the rename.
  const std::string tmpPath = outPath + ".tmp";
  {
    std::ofstream out(tmpPath, std::ios::binary);
    out << code.str();
    if (!out) {
      std::fprintf(stderr, "%s: cannot write the file\n", tmpPath.c_str());
      return 1;
    }
  }
  if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write the file\n", outPath.c_str());
    return 1;
  }
  return 0;
}
