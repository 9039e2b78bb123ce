// The five glyph sets: constant tables of equal-size glyph bitmaps. A board set holds 64 glyphs
// indexed by cell code; a border-tile set holds 4. 16-colour sets are planar (plane 0 block, then
// planes 1, 2, 3; rows top to bottom; bit 7 leftmost); 2-colour sets are rows of bits, 1 white.
// The pictures are drawn as text, one character per pixel, in display/glyphs/ (one file per set);
// tools/glyph-tables turns them into these tables when the game is built.
#pragma once
#include <cstdint>

struct GlyphSet {
  const uint8_t* bytes;     // glyph k starts at k * bytesPerGlyph
  int16_t glyphCount;
  int16_t widthBytes;
  int16_t heightPx;
  int16_t bytesPerGlyph;
};

extern const GlyphSet egaSmallGlyphs;   // 64 x 16x14, 16 colours
extern const GlyphSet egaBigGlyphs;     // 64 x 24x21, 16 colours
extern const GlyphSet cgaGlyphs;        // 64 x 16x8, 2 colours
extern const GlyphSet egaBorderTiles;   // 4 x 24x18, 16 colours
extern const GlyphSet cgaBorderTiles;   // 4 x 24x10, 2 colours
