// The game's icon: a corner of the board, two balls over two letters, drawn with the game's own
// glyphs. Three pictures are designed, one for each glyph set's scale: 16 x 16 (the CGA shapes in
// the board's colours), 32 x 32 (the small EGA glyphs) and 48 x 48 (the big EGA glyphs). A larger
// icon is one of them enlarged by a whole number, never resampled, so every size stays crisp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace icon {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows of `width` pixels
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The sizes the desktop and the web page ask for.
const std::vector<int>& standardSizes();

constexpr int kSmallestSize = 16;
constexpr int kLargestSize = 1024;

// The side of the designed picture an icon of `size` pixels enlarges: the most detailed one that,
// enlarged by a whole number, still fills at least seven eighths of the icon.
int designFor(int size);

// The icon of `size` x `size` pixels (kSmallestSize .. kLargestSize): the design of designFor(size)
// enlarged by size / design and centred on the board's ground.
Picture drawIcon(int size);

}  // namespace icon
