// Text of the window's own beside the emulated picture (the native guest's state): a few pieces
// of text in the PC's own 8x16 characters, laid out in the black margin that the 4:3 picture
// leaves (picture_layout.h) and never over the picture. The picture keeps its place and size;
// where no margin has room for the text, there is none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdl/picture_layout.h"

namespace host::sdl {

// A piece of text in one colour, in UTF-8 (a character that code page 437 lacks shows as '?').
struct TextPiece {
  std::string text;
  uint32_t rgb = 0xFFFFFF;  // 0x00RRGGBB
};
bool operator==(const TextPiece& a, const TextPiece& b);
bool operator!=(const TextPiece& a, const TextPiece& b);

// Pixels of the window's own, drawn at `place` of the output (in drawing pixels) after the
// picture; black where no character's pixel is.
struct MarginPicture {
  Rect place;                    // w == 0: nothing to draw
  std::vector<uint32_t> pixels;  // place.w x place.h, 0x00RRGGBB, the top row first
};
bool operator==(const MarginPicture& a, const MarginPicture& b);
bool operator!=(const MarginPicture& a, const MarginPicture& b);

// The pieces in the margin of an output of outputWidth x outputHeight whose picture lies at
// `picture`: below the picture, centred under it, in one row with a gap between the pieces, or
// one piece a row (a long one wrapped at its spaces) where one row is too wide; else beside it,
// on its right, one piece a row, as the browser's guest page shows them. The characters are as
// large as the picture's whole scale (one pixel a character pixel at 640 x 480, two at
// 1280 x 960), smaller where that does not fit. Nothing (place.w == 0) where no margin has room
// even at one pixel a character pixel.
MarginPicture marginText(int outputWidth, int outputHeight, const Rect& picture,
                         const std::vector<TextPiece>& pieces);

// How much taller than its 4:3 picture a window is opened to leave room for a row of margin text
// below the picture, at one pixel a character pixel (the picture, centred, leaves as much above).
// A whole scale's room would cost a 1920 x 1080 desktop its twice-as-large window.
constexpr int kMarginTextRoom = 2 * (16 + 2 * 2);

}  // namespace host::sdl
