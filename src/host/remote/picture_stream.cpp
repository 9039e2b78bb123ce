/*
 * Turns rendered frames into palette indices, packs them into messages, and rebuilds the same
 * indices from those messages. PictureEncoder::take leaves the indices, the changed bands and the
 * whole-picture flag behind, and both message builders read that state, so they describe the
 * latest frame taken. PictureDecoder needs a successful applyWhole before applyRows, and then
 * every change in order, because a difference means something only against the frame it was made
 * from. Both apply methods unpack and check in local buffers and touch the stored picture last.
 */
#include "host/remote/picture_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace host::remote {

std::string deflateBytes(const uint8_t* data, size_t size) {
  // compressBound gives the worst-case size, so the output cannot run out of room. compress2 takes
  // length as the room available and sets it to the bytes used, to which the string is then cut.
  uLongf length = compressBound(static_cast<uLong>(size));
  std::string out(length, '\0');
  // Level 6, zlib's own default: the rows of this game's pictures compress to a few percent.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, data, static_cast<uLong>(size), 6) !=
      Z_OK) {
    // Empty means failure without doubt: even zero bytes of input compress to a non-empty zlib
    // stream.
    return {};
  }
  out.resize(length);
  return out;
}

bool inflateBytes(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out;
  z.avail_out = static_cast<uInt>(outSize);
  const int result = inflate(&z, Z_FINISH);
  // All three must hold: the stream ended, it filled the output exactly, and no input is left
  // over. A picture that unpacks short or long, or has bytes trailing it, is refused.
  const bool whole = result == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return whole;
}

PictureEncoder::PictureEncoder(const std::vector<uint32_t>& palette) {
  picture_.palette = palette;
  // The palette is never empty, so the one-colour cache can start out as entry 0 with index 0.
  if (picture_.palette.empty()) picture_.palette.push_back(0);
  lastRgb_ = picture_.palette[0];
}

// Neighbouring pixels are often the same colour, so the last answer is kept and the palette is
// searched only when the colour changes. A new colour goes at the end, which leaves the indices
// already given out unchanged.
uint8_t PictureEncoder::indexOf(uint32_t rgb) {
  if (rgb == lastRgb_) return lastIndex_;
  const auto& palette = picture_.palette;
  size_t i = 0;
  while (i < palette.size() && palette[i] != rgb) ++i;
  if (i == palette.size()) {
    if (palette.size() == kMaxPalette) return 0;  // never so many colours in this game's pictures
    picture_.palette.push_back(rgb);
    // Guests do not have the new colour yet, and a rows message carries no palette, so this frame
    // has to go out whole.
    wholeNeeded_ = true;
  }
  lastRgb_ = rgb;
  lastIndex_ = static_cast<uint8_t>(i);
  return lastIndex_;
}

bool PictureEncoder::take(const uint32_t* rgb, int width, int height) {
  const bool sameSize = width == picture_.width && height == picture_.height;
  // Set before the pixels are converted, because indexOf may still turn it on for a new colour.
  wholeNeeded_ = !sameSize;
  // The last frame's indices move to previous_ and its old buffer is reused for the new ones.
  previous_.swap(picture_.pixels);
  picture_.width = width;
  picture_.height = height;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  picture_.pixels.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) picture_.pixels[i] = indexOf(rgb[i]);

  bands_.clear();
  if (wholeNeeded_) {
    // One band covers every row. No rows are compared here, since after a change of size previous_
    // has a different layout.
    bands_.push_back({0, height});
    return true;
  }
  const size_t rowBytes = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y) {
    const size_t at = static_cast<size_t>(y) * rowBytes;
    if (std::memcmp(&picture_.pixels[at], &previous_[at], rowBytes) == 0) continue;
    // A changed row just below the last band extends it; otherwise it opens a new one. Changed
    // rows 3, 4 and 9 give the bands {3, 2} and {9, 1}.
    if (!bands_.empty() && bands_.back().first + bands_.back().count == y) {
      ++bands_.back().count;
    } else {
      bands_.push_back({y, 1});
    }
  }
  return !bands_.empty();
}

// The fields must be written in the order applyWhole reads them. The packed pixels come last
// because they carry no length of their own: they run to the end of the message.
std::string PictureEncoder::wholeMessage(uint64_t time, const std::string& screen, int mouseWidth,
                                         int mouseHeight) const {
  MessageWriter w(Kind::Picture);
  w.u64(time);
  w.u16(static_cast<uint16_t>(picture_.width));
  w.u16(static_cast<uint16_t>(picture_.height));
  w.u16(static_cast<uint16_t>(mouseWidth));
  w.u16(static_cast<uint16_t>(mouseHeight));
  w.u16(static_cast<uint16_t>(picture_.palette.size()));
  for (uint32_t c : picture_.palette) {
    w.u8(static_cast<uint8_t>(c >> 16));
    w.u8(static_cast<uint8_t>(c >> 8));
    w.u8(static_cast<uint8_t>(c));
  }
  // Cut to the limit that applyWhole sets, since a longer name would make it refuse the whole
  // picture.
  w.text(screen.substr(0, kMaxScreenName));
  const std::string packed = deflateBytes(picture_.pixels.data(), picture_.pixels.size());
  w.bytes(packed.data(), packed.size());
  return w.finish();
}

// For use only when wholeNeeded() is false: previous_ then has the same size as the picture, and
// the guest already knows every colour.
std::string PictureEncoder::changesMessage(uint64_t time) const {
  MessageWriter w(Kind::Rows);
  w.u64(time);
  w.u16(static_cast<uint16_t>(bands_.size()));
  std::vector<uint8_t> rows;
  const size_t rowBytes = static_cast<size_t>(picture_.width);
  for (const RowBand& b : bands_) {
    w.u16(static_cast<uint16_t>(b.first));
    w.u16(static_cast<uint16_t>(b.count));
    // Each pixel as its difference (XOR) from the one the guest has: what did not change in a
    // changed row is 0, and runs of 0 compress to almost nothing.
    const size_t at = static_cast<size_t>(b.first) * rowBytes;
    const size_t bytes = static_cast<size_t>(b.count) * rowBytes;
    for (size_t i = 0; i < bytes; ++i) {
      // Index 7 over an old 2 is sent as 5, and the guest gets 5 ^ 2 = 7 back.
      rows.push_back(static_cast<uint8_t>(picture_.pixels[at + i] ^ previous_[at + i]));
    }
  }
  const std::string packed = deflateBytes(rows.data(), rows.size());
  w.bytes(packed.data(), packed.size());
  return w.finish();
}

bool PictureDecoder::applyWhole(const uint8_t* payload, size_t size, std::string& reason) {
  MessageReader in(payload, size);
  const uint64_t time = in.u64();
  const int width = in.u16();
  const int height = in.u16();
  const int mouseWidth = in.u16();
  const int mouseHeight = in.u16();
  const size_t colours = in.u16();
  // Checked before anything is allocated by these numbers, so the pixels take at most 640 x 400 =
  // 256000 bytes. The mouse screen stops at 32767 because mouse positions travel as signed 16-bit
  // numbers.
  if (!in.ok() || width < 1 || height < 1 || static_cast<size_t>(width) > kMaxPictureWidth ||
      static_cast<size_t>(height) > kMaxPictureHeight || colours < 1 || colours > kMaxPalette ||
      mouseWidth < 1 || mouseHeight < 1 || mouseWidth > 32767 || mouseHeight > 32767) {
    reason = "picture of an impossible size";
    return false;
  }
  std::vector<uint32_t> palette(colours);
  for (uint32_t& c : palette) {
    const uint32_t r = in.u8(), g = in.u8(), b = in.u8();
    c = (r << 16) | (g << 8) | b;
  }
  std::string screen = in.text(kMaxScreenName);
  size_t packedSize = 0;
  const uint8_t* packed = in.rest(packedSize);
  if (!in.ok()) {
    reason = "picture cut short";
    return false;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!inflateBytes(packed, packedSize, pixels.data(), pixels.size())) {
    reason = "picture pixels do not unpack to its size";
    return false;
  }
  // toRgb looks colours up without a range check, so each index has to be proved here.
  for (uint8_t p : pixels) {
    if (p >= colours) {
      reason = "picture pixel outside its palette";
      return false;
    }
  }
  picture_ = {width, height, std::move(pixels), std::move(palette)};
  screen_ = std::move(screen);
  time_ = time;
  mouseWidth_ = mouseWidth;
  mouseHeight_ = mouseHeight;
  return true;
}

bool PictureDecoder::applyRows(const uint8_t* payload, size_t size, std::string& reason) {
  if (!hasPicture()) {
    reason = "rows before a whole picture";
    return false;
  }
  MessageReader in(payload, size);
  const uint64_t time = in.u64();
  const size_t count = in.u16();
  std::vector<RowBand> bands(count);
  size_t rows = 0;
  int end = 0;  // bands come in order and do not overlap
  for (RowBand& b : bands) {
    b.first = in.u16();
    b.count = in.u16();
    // Each band must start at or after the end of the one before and stay inside the picture.
    // After {3, 2} the next may start at row 5 or later. This also keeps the sum of rows within
    // the picture's height, which bounds the buffer below.
    if (!in.ok() || b.count < 1 || b.first < end || b.first + b.count > picture_.height) {
      reason = "rows outside the picture";
      return false;
    }
    end = b.first + b.count;
    rows += static_cast<size_t>(b.count);
  }
  size_t packedSize = 0;
  const uint8_t* packed = in.rest(packedSize);
  if (!in.ok() || count == 0) {
    reason = "rows message cut short";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(picture_.width);
  std::vector<uint8_t> pixels(rows * rowBytes);
  if (!inflateBytes(packed, packedSize, pixels.data(), pixels.size())) {
    reason = "rows do not unpack to their size";
    return false;
  }
  // The rows come as differences (XOR) from the picture before.
  size_t at = 0;
  for (const RowBand& b : bands) {
    const size_t bytes = static_cast<size_t>(b.count) * rowBytes;
    const uint8_t* old = &picture_.pixels[static_cast<size_t>(b.first) * rowBytes];
    for (size_t i = 0; i < bytes; ++i) {
      pixels[at + i] = static_cast<uint8_t>(pixels[at + i] ^ old[i]);
      // Two valid indices can XOR to an invalid one: with 10 colours, a difference of 6 on an old
      // 9 gives 15. So the result is checked, not the difference.
      if (pixels[at + i] >= picture_.palette.size()) {
        reason = "row pixel outside the palette";
        return false;
      }
    }
    at += bytes;
  }
  at = 0;
  // Copying waits until all bands have passed, so a bad pixel in the last band cannot leave the
  // earlier ones half applied.
  for (const RowBand& b : bands) {
    const size_t bytes = static_cast<size_t>(b.count) * rowBytes;
    std::memcpy(&picture_.pixels[static_cast<size_t>(b.first) * rowBytes], &pixels[at], bytes);
    at += bytes;
  }
  time_ = time;
  return true;
}

void PictureDecoder::toRgb(uint32_t* rgb) const {
  const size_t n = picture_.pixels.size();
  for (size_t i = 0; i < n; ++i) rgb[i] = picture_.palette[picture_.pixels[i]];
}

}  // namespace host::remote
