#include "icon_picture.h"

#include "common/board.h"
#include "display/blit.h"
#include "display/glyph_sets.h"
#include "display/video_modes.h"
#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/machine.h"
#include "pc/render.h"

namespace icon {

namespace {

// The corner of the board the icon shows, by cell code: balls waiting over letters.
constexpr int16_t kCorner[2][2] = {{BALL, BALL}, {4 /* D */, 26 /* Z */}};

// The machine and the game records back at their start, the adapter in the graphics mode of
// `videoType` with the small board's geometry.
void startScreen(int16_t videoType) {
  pc::resetMachine();
  resetBoardRecords();
  resetDisplayState();
  gameState.videoType = videoType;
  gameState.bigGlyphs = 0;
  pc::installAdapter(videoType);
  setLayout(kSmallLayout);
  enterGraphicsMode();
}

// The top left `width` x `height` pixels of the adapter's picture as the machine renders it.
Picture screenCorner(int width, int height) {
  static uint32_t frame[pc::kMaxFrameWidth * pc::kMaxFrameHeight];
  const pc::FrameSize size = pc::renderFrame(frame);
  Picture pic{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pic.pixels[size_t(y) * size_t(width) + size_t(x)] = frame[y * size.width + x];
  return pic;
}

// The corner drawn with the glyphs of `set` into the top left of the screen, cell by cell as the
// board view draws its cells.
Picture drawCorner(int16_t videoType, const GlyphSet& set) {
  startScreen(videoType);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      drawGlyph(int16_t(col * set.widthBytes), int16_t(row * set.heightPx), set.widthBytes,
                set.heightPx, set.bytes + kCorner[row][col] * set.bytesPerGlyph);
  return screenCorner(2 * set.widthBytes * 8, 2 * set.heightPx);
}

// A square of side `side` on `ground` with `pic` in its middle (rounded up and to the left).
Picture centred(const Picture& pic, int side, uint32_t ground) {
  Picture out{side, side, std::vector<uint32_t>(size_t(side) * size_t(side), ground)};
  const int left = (side - pic.width) / 2;
  const int top = (side - pic.height) / 2;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      out.pixels[size_t(top + y) * size_t(side) + size_t(left + x)] = pic.at(x, y);
  return out;
}

// The colours of the EGA board: its brown ground, a letter's yellow, the white of a ball and the
// black of a shadow, read from the small glyphs as the machine renders them.
struct BoardColours {
  uint32_t ground, letter, ball, shadow;
};

BoardColours boardColours(const Picture& smallCorner) {
  // Pixels of the small glyphs: the ground at a cell's corner, the ball's middle, the D's upright
  // stroke and the shadow beside it.
  return {smallCorner.at(0, 0), smallCorner.at(5, 16), smallCorner.at(8, 7), smallCorner.at(6, 19)};
}

// 48 x 48: the big EGA glyphs (24 x 21 cells) as they are.
Picture design48() {
  const Picture corner = drawCorner(EGA, egaBigGlyphs);
  return centred(corner, 48, corner.at(0, 0));
}

// 32 x 32: the small EGA glyphs (16 x 14 cells) as they are.
Picture design32() {
  const Picture corner = drawCorner(EGA, egaSmallGlyphs);
  return centred(corner, 32, corner.at(0, 0));
}

// 16 x 16: the EGA cells are too big, so the corner's left column is drawn with the CGA glyphs
// (16 x 8, white on black), whose ball over letter fills the square; white becomes the ball's
// white and the letter's yellow, black the ground, and each shape casts the EGA glyphs' shadow
// one pixel to the lower right.
Picture design16() {
  const BoardColours colours = boardColours(drawCorner(EGA, egaSmallGlyphs));
  const Picture cga = drawCorner(CGA, cgaGlyphs);
  const uint32_t cgaWhite = cga.at(8, 3);  // inside the ball
  Picture out{16, 16, std::vector<uint32_t>(256, colours.ground)};
  auto lit = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < 16 && y < 16 && cga.at(x, y) == cgaWhite;
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t& p = out.pixels[size_t(y) * 16 + size_t(x)];
      if (lit(x, y)) p = y < cgaGlyphs.heightPx ? colours.ball : colours.letter;
      else if (lit(x - 1, y - 1)) p = colours.shadow;
    }
  return out;
}

Picture design(int side) {
  if (side == 48) return design48();
  if (side == 32) return design32();
  return design16();
}

Picture enlarged(const Picture& pic, int factor) {
  Picture out{pic.width * factor, pic.height * factor,
              std::vector<uint32_t>(size_t(pic.width * factor) * size_t(pic.height * factor))};
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = pic.at(x / factor, y / factor);
  return out;
}

}  // namespace

const std::vector<int>& standardSizes() {
  static const std::vector<int> sizes{16, 32, 48, 64, 128, 192, 256, 512};
  return sizes;
}

int designFor(int size) {
  for (int side : {48, 32}) {
    if (size / side * side * 8 >= size * 7) return side;
  }
  return 16;
}

Picture drawIcon(int size) {
  const int side = designFor(size);
  const Picture pic = design(side);
  return centred(enlarged(pic, size / side), size, pic.at(0, 0));
}

}  // namespace icon
