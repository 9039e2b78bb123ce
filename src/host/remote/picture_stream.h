// The picture as it goes to the guests: the host's rendered frame turned into palette indices, sent
// whole on joining (and after a mode change, or when a guest fell behind) and otherwise as the
// bands of rows that changed since the frame before, each pixel as its difference (XOR) from the
// one before, zlib-compressed. The guest side puts the
// picture together again from the same messages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/remote/protocol.h"

namespace host::remote {

// A picture of palette indices, one byte a pixel, rows of `width`.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> palette;  // 0x00RRGGBB by index
  bool operator==(const IndexedPicture&) const = default;
};

// A band of rows of the picture that changed: `count` rows from row `first`.
struct RowBand {
  int first = 0, count = 0;
};

class PictureEncoder {
 public:
  // `palette`: the colours the pictures are made of (the adapter's 16); a colour not among them
  // is added as it appears.
  explicit PictureEncoder(const std::vector<uint32_t>& palette);

  // Takes the next rendered frame (0x00RRGGBB, rows of `width`). False when it shows the same
  // as the one before.
  bool take(const uint32_t* rgb, int width, int height);
  // Whether the last frame taken changed its size or palette: it goes out whole then.
  bool wholeNeeded() const { return wholeNeeded_; }
  const IndexedPicture& picture() const { return picture_; }
  const std::vector<RowBand>& changedBands() const { return bands_; }

  // `mouseWidth` x `mouseHeight`: the screen the game's mouse driver counts in.
  std::string wholeMessage(uint64_t time, const std::string& screen, int mouseWidth,
                           int mouseHeight) const;
  // The bands changed by the last frame taken.
  std::string changesMessage(uint64_t time) const;

 private:
  uint8_t indexOf(uint32_t rgb);
  IndexedPicture picture_;
  std::vector<uint8_t> previous_;
  std::vector<RowBand> bands_;
  bool wholeNeeded_ = true;
  uint32_t lastRgb_ = 0;
  uint8_t lastIndex_ = 0;
};

// The guest's side: the picture as the messages make it.
class PictureDecoder {
 public:
  // Applies a Picture or Rows message's payload. False with the reason when it is not a picture
  // this decoder can use (then the picture stays as it was).
  bool applyWhole(const uint8_t* payload, size_t size, std::string& reason);
  bool applyRows(const uint8_t* payload, size_t size, std::string& reason);

  const IndexedPicture& picture() const { return picture_; }
  const std::string& screen() const { return screen_; }
  void setScreen(const std::string& screen) { screen_ = screen; }
  int mouseWidth() const { return mouseWidth_; }
  int mouseHeight() const { return mouseHeight_; }
  uint64_t time() const { return time_; }
  bool hasPicture() const { return picture_.width > 0; }
  // The picture as 0x00RRGGBB pixels (room for width x height).
  void toRgb(uint32_t* rgb) const;

 private:
  IndexedPicture picture_;
  std::string screen_;
  uint64_t time_ = 0;
  int mouseWidth_ = 0, mouseHeight_ = 0;
};

// zlib, whole buffers at once.
std::string deflateBytes(const uint8_t* data, size_t size);
// False unless `data` inflates to exactly `size` bytes.
bool inflateBytes(const uint8_t* data, size_t size, uint8_t* out, size_t outSize);

}  // namespace host::remote
