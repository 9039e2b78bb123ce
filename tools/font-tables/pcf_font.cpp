// PCF font reader. The file is a table of contents followed by tables; each table starts with a
// 32-bit little-endian format word whose bits give the byte order of the table's numbers, the bit
// order and padding of the bitmaps, and whether the metrics are compressed.
#include "pcf_font.h"

#include <zlib.h>

#include <stdexcept>

namespace fonttables {

namespace {

// Loads a font as one array of ink bytes per glyph, keyed by character code. The whole file is
// unpacked into memory first, because the tables are reached by absolute offsets. The table of
// contents gives the offset of each wanted table, and a separate TableReader then walks each table
// in that table's own byte order. Metrics are read before bitmaps because they give each glyph's
// size, and encodings come last because they copy finished glyphs into the result. A failed check
// throws, so the caller gets no half-filled font.
constexpr uint32_t kAccelerators = 1u << 1;
constexpr uint32_t kMetrics = 1u << 2;
constexpr uint32_t kBitmaps = 1u << 3;
constexpr uint32_t kEncodings = 1u << 5;
constexpr uint32_t kBdfAccelerators = 1u << 8;

constexpr uint32_t kFormatMostSignificantByteFirst = 1u << 2;
constexpr uint32_t kFormatMostSignificantBitFirst = 1u << 3;
constexpr uint32_t kFormatCompressedMetrics = 0x100;

std::vector<uint8_t> readWholeFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files too
  if (!file) throw std::runtime_error(path + ": cannot open");
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      // The handle is a plain pointer with no destructor, so this path must close it before
      // throwing.
      gzclose(file);
      throw std::runtime_error(path + ": cannot read (damaged gzip data)");
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  gzclose(file);
  return data;
}

// Reads numbers from a table in the table's byte order, with bounds checks.
class TableReader {
 public:
  // The format word is little-endian in every table, so it has its own read here, before i16() and
  // i32() can depend on it. The reader keeps references to the data and the path, so both must
  // outlive it.
  TableReader(const std::vector<uint8_t>& data, size_t offset, const std::string& path)
      : data_(data), pos_(offset), path_(path) {
    format_ = little32();
  }
  uint32_t format() const { return format_; }
  bool bigEndian() const { return format_ & kFormatMostSignificantByteFirst; }
  size_t position() const { return pos_; }

  uint8_t u8() {
    need(1);
    return data_[pos_++];
  }
  int16_t i16() {
    need(2);
    const uint16_t a = data_[pos_], b = data_[pos_ + 1];
    pos_ += 2;
    // The final cast restores the sign: bytes FF FE in a big-endian table make 0xFFFE, which is
    // -2.
    return static_cast<int16_t>(bigEndian() ? (a << 8 | b) : (b << 8 | a));
  }
  int32_t i32() {
    need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint32_t byte = data_[pos_ + static_cast<size_t>(i)];
      v |= bigEndian() ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  void skip(size_t n) {
    need(n);
    pos_ += n;
  }

 private:
  uint32_t little32() {
    need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return v;
  }
  void need(size_t n) const {
    if (pos_ + n > data_.size()) throw std::runtime_error(path_ + ": truncated PCF table");
  }
  const std::vector<uint8_t>& data_;
  size_t pos_;
  const std::string& path_;
  uint32_t format_ = 0;
};

struct Metric {
  int leftBearing, rightBearing, ascent, descent;
};

// A pixel of a bitmap row: the row is a sequence of scan units, each an integer in the table's
// byte order whose pixels run from the top bit down (most significant bit first) or from bit 0 up.
bool bitmapPixel(const uint8_t* row, int x, uint32_t format) {
  // Two bits of the format hold the base-2 logarithm of the scan unit's size in bytes. With 2-byte
  // units, x = 10 falls in the first unit and, most significant bit first, is bit 15 - 10 = 5 of
  // it.
  const int unitBytes = 1 << ((format >> 4) & 3);
  const int unitBits = unitBytes * 8;
  const uint8_t* unit = row + (x / unitBits) * unitBytes;
  uint32_t v = 0;
  for (int i = 0; i < unitBytes; ++i) {
    const int shift = (format & kFormatMostSignificantByteFirst) ? 8 * (unitBytes - 1 - i) : 8 * i;
    v |= static_cast<uint32_t>(unit[i]) << shift;
  }
  const int bit = (format & kFormatMostSignificantBitFirst) ? unitBits - 1 - x % unitBits : x % unitBits;
  return (v >> bit) & 1;
}

}  // namespace

PcfFont readPcfFont(const std::string& path) {
  const std::vector<uint8_t> data = readWholeFile(path);
  if (data.size() < 8 || data[0] != 1 || data[1] != 'f' || data[2] != 'c' || data[3] != 'p')
    throw std::runtime_error(path + ": not a PCF font");
  auto le32 = [&](size_t at) {
    if (at + 4 > data.size()) throw std::runtime_error(path + ": truncated table of contents");
    // The top byte is widened before its shift because a value of 0x80 or more moved up by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16) |
           static_cast<uint32_t>(data[at + 3]) << 24;
  };
  const uint32_t tableCount = le32(4);
  size_t metricsAt = 0, bitmapsAt = 0, encodingsAt = 0, acceleratorsAt = 0, bdfAcceleratorsAt = 0;
  for (uint32_t t = 0; t < tableCount; ++t) {
    // The contents start after the 4-byte signature and the 4-byte count, with 16 bytes an entry.
    // Entry 1 is therefore at 24 and its offset field at 36. If a type occurs twice, the later
    // entry wins.
    const size_t entry = 8 + 16 * static_cast<size_t>(t);
    const uint32_t type = le32(entry);
    const size_t offset = le32(entry + 12);
    if (type == kMetrics) metricsAt = offset;
    if (type == kBitmaps) bitmapsAt = offset;
    if (type == kEncodings) encodingsAt = offset;
    if (type == kAccelerators) acceleratorsAt = offset;
    if (type == kBdfAccelerators) bdfAcceleratorsAt = offset;
  }
  // Zero can stand for a table not found because offset 0 is the file's own signature. Either
  // accelerator table will do.
  if (!metricsAt || !bitmapsAt || !encodingsAt || !(acceleratorsAt || bdfAcceleratorsAt))
    throw std::runtime_error(path + ": PCF font without metrics, bitmaps, encodings or accelerators");

  PcfFont font;
  font.path = path;

  {
    // Both accelerator tables are read with the same layout, and the BDF one is preferred when the
    // file has both.
    TableReader r(data, bdfAcceleratorsAt ? bdfAcceleratorsAt : acceleratorsAt, path);
    r.skip(8);  // flags
    font.fontAscent = r.i32();
    font.fontDescent = r.i32();
  }

  std::vector<Metric> metrics;
  {
    TableReader r(data, metricsAt, path);
    // The low byte is masked off because it carries the byte order, bit order and padding, which
    // vary independently of compression.
    if ((r.format() & 0xFFFFFF00u) == kFormatCompressedMetrics) {
      const int count = r.i16();
      for (int i = 0; i < count; ++i) {
        Metric m{};
        // Compressed values are unsigned bytes biased by 0x80, so 0x7E means -2. The character
        // width is not kept but must still be read to stay in step with the 5-byte records.
        m.leftBearing = r.u8() - 0x80;
        m.rightBearing = r.u8() - 0x80;
        r.u8();  // character width
        m.ascent = r.u8() - 0x80;
        m.descent = r.u8() - 0x80;
        metrics.push_back(m);
      }
    } else {
      const int32_t count = r.i32();
      for (int32_t i = 0; i < count; ++i) {
        Metric m{};
        m.leftBearing = r.i16();
        m.rightBearing = r.i16();
        r.i16();  // character width
        m.ascent = r.i16();
        m.descent = r.i16();
        r.i16();  // attributes
        metrics.push_back(m);
      }
    }
  }

  std::vector<PcfGlyph> glyphs(metrics.size());
  {
    TableReader r(data, bitmapsAt, path);
    const int32_t count = r.i32();
    // Metrics and bitmap offsets are paired by position alone, so differing counts would leave
    // glyphs without a partner.
    if (count != static_cast<int32_t>(metrics.size()))
      throw std::runtime_error(path + ": bitmap and metrics counts differ");
    std::vector<int32_t> offsets(static_cast<size_t>(count));
    for (auto& o : offsets) o = r.i32();
    int32_t sizes[4];
    for (auto& s : sizes) s = r.i32();
    const uint32_t format = r.format();
    const size_t bitmapStart = r.position();
    // The table lists four total sizes, one for each possible row padding, and the format's low
    // two bits pick the one that applies to the stored data.
    const size_t bitmapBytes = static_cast<size_t>(sizes[format & 3]);
    if (bitmapStart + bitmapBytes > data.size()) throw std::runtime_error(path + ": truncated bitmaps");
    const int padBytes = 1 << (format & 3);
    for (size_t g = 0; g < glyphs.size(); ++g) {
      const Metric& m = metrics[g];
      PcfGlyph& glyph = glyphs[g];
      glyph.leftBearing = m.leftBearing;
      glyph.width = m.rightBearing - m.leftBearing;
      glyph.ascent = m.ascent;
      glyph.descent = m.descent;
      // One of the two may be negative: a mark wholly above the baseline with ascent 10 and
      // descent -7 is 3 rows high.
      const int height = m.ascent + m.descent;
      if (glyph.width < 0 || height < 0) throw std::runtime_error(path + ": bad glyph metrics");
      // Rows are rounded up to whole padding units: with 4-byte padding, 9 pixels take 4 bytes and
      // 33 take 8.
      const int rowBytes = (glyph.width + padBytes * 8 - 1) / (padBytes * 8) * padBytes;
      // Glyph offsets count from the first bitmap byte after the size list, not from the start of
      // the table or file.
      const size_t start = static_cast<size_t>(offsets[g]);
      if (start + static_cast<size_t>(rowBytes * height) > bitmapBytes)
        throw std::runtime_error(path + ": glyph bitmap outside the bitmap table");
      glyph.pixels.assign(static_cast<size_t>(glyph.width * height), 0);
      for (int y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + bitmapStart + start + static_cast<size_t>(y * rowBytes);
        for (int x = 0; x < glyph.width; ++x)
          glyph.pixels[static_cast<size_t>(y * glyph.width + x)] = bitmapPixel(row, x, format) ? 1 : 0;
      }
    }
  }

  {
    TableReader r(data, encodingsAt, path);
    const int min2 = r.i16(), max2 = r.i16(), min1 = r.i16(), max1 = r.i16();
    r.i16();  // default character
    for (int b1 = min1; b1 <= max1; ++b1)
      for (int b2 = min2; b2 <= max2; ++b2) {
        // The grid is dense, so a cell is read even when it holds 0xFFFF, the mark for a code
        // without a glyph.
        const auto index = static_cast<uint16_t>(r.i16());
        if (index == 0xFFFF) continue;
        if (index >= glyphs.size()) throw std::runtime_error(path + ": encoding names a missing glyph");
        // The row number is the high byte of the code and the column the low byte, so 0x20 and
        // 0xAC give 0x20AC. Codes that share an index each get their own copy.
        font.glyphs[static_cast<char32_t>(b1 << 8 | b2)] = glyphs[index];
      }
  }
  return font;
}

}  // namespace fonttables
