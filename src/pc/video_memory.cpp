// Video memory stores and loads as the CPU makes them.
//
// A000h is the four planes of mode 10h. A store goes to every plane that the Map Mask enables; in
// write mode 0 (with the bit mask at FFh) each such plane receives the stored byte, except the
// planes whose Enable Set/Reset bit is 1, which receive 00h or FFh from their bit of the
// Set/Reset colour. B800h is CGA and colour text memory, stored as it comes.
//
// A store that lands on the visible page of a graphics mode draws over the text cell its eight
// pixels lie in, so that cell forgets what the teletype wrote there.
//
// Each store marks the rows of the picture it lands on (picture_changes.h), so that a host
// renders those rows alone: a plane byte is on the row its distance from the CRTC start address
// gives, a B800h byte on its line of mode 6 or its text cell's 16 rows, each only while its
// memory is the one the current mode shows.
//
// A block (a glyph, a filled rectangle, a cleared window) leaves what its bytes stored one by one
// would leave, but its bookkeeping is done a run at a time rather than a byte at a time: made for
// each byte it would be the largest part of drawing, and a replay draws a great deal at full
// speed.
// Each line is cut into runs that lie on one row of the picture and one row of text cells (or off
// the page), copied whole and noted once; a block of mode 10h whose lines are 80 bytes apart on
// the page, as a glyph's are, is copied line by line and noted once altogether. A single change
// count for several rows tells a host which rows changed since it looked as well as one count for
// each byte does.
#include "pc/video_memory.h"

#include <algorithm>

#include "pc/adapter_state.h"
#include "pc/picture_changes.h"
#include "pc/text_grid.h"

namespace pc {

namespace {

constexpr uint16_t kSegmentEga = 0xA000;
constexpr uint16_t kSegmentB800 = 0xB800;

void forgetTextCellOfEgaByte(uint16_t offset) {
  if (offset >= kEgaPageBytes) return;  // beyond the page: no text cell
  textGridForget(offset % kEgaLineBytes, offset / kEgaLineBytes / kEgaCellLines);
}

// The picture row (0-based) that a byte of the planes shows on in the current mode; -1 when it is
// not shown.
int rowOfPlaneByte(const AdapterState& a, uint16_t offset) {
  if (a.mode != VideoMode::Ega640x350) return -1;
  const uint16_t fromStart = static_cast<uint16_t>(offset - startAddress(a));  // the scan-out wraps
  return fromStart < kEgaPageBytes ? fromStart / kEgaLineBytes : -1;
}

// The line of mode 6 (0..199) that a byte of B800h holds, -1 for the few bytes after each bank's
// 100 lines and for those beyond both banks.
int lineOfCgaByte(uint16_t offset) {
  if (offset >= 2 * kCgaBankOffset) return -1;
  const int inBank = offset & (kCgaBankOffset - 1);
  const int line = (inBank / kCgaLineBytes) * 2 + (offset >= kCgaBankOffset ? 1 : 0);
  return line < kCgaLines ? line : -1;
}

void forgetTextCellOfCgaByte(uint16_t offset) {
  const int line = lineOfCgaByte(offset);
  if (line < 0) return;
  textGridForget((offset & (kCgaBankOffset - 1)) % kCgaLineBytes, line / kCgaCellLines);
}

// Marks the rows of the picture that a store is seen on.
void noteStoreSeen(const AdapterState& a, uint16_t segment, uint16_t offset) {
  int first = -1, last = -1;
  if (segment == kSegmentEga) {
    first = last = rowOfPlaneByte(a, offset);
  } else if (segment == kSegmentB800 && a.mode == VideoMode::Cga640x200) {
    first = last = lineOfCgaByte(offset);
  } else if (segment == kSegmentB800 && a.mode == VideoMode::Text80x25 &&
             offset < kTextRows * kTextColumns * 2) {
    first = offset / (kTextColumns * 2) * kTextCellLines;
    last = first + kTextCellLines - 1;
  }
  if (first >= 0) notePictureRowsChange(first, last);
  else noteAdapterWrite();
}

// Where a store of write mode 0 goes with the registers as they are: the planes the Map Mask
// enables, each receiving the stored byte or, with its Enable Set/Reset bit on, 00h or FFh from
// its bit of the Set/Reset colour.
struct PlaneTargets {
  int count = 0;
  uint8_t* plane[4];
  bool forced[4];
  uint8_t forcedByte[4];
};

PlaneTargets planeTargets(AdapterState& a) {
  PlaneTargets t;
  const uint8_t planesOn = mapMask(a);
  const uint8_t enable = enableSetReset(a);
  const uint8_t colour = setResetColour(a);
  for (int p = 0; p < 4; ++p) {
    if (!(planesOn & (1 << p))) continue;
    t.plane[t.count] = a.planes[p];
    t.forced[t.count] = (enable & (1 << p)) != 0;
    t.forcedByte[t.count] = (colour & (1 << p)) ? 0xFF : 0x00;
    ++t.count;
  }
  return t;
}

void storeByte(AdapterState& a, const PlaneTargets& targets, uint16_t segment, uint16_t offset,
               uint8_t value) {
  noteStoreSeen(a, segment, offset);
  if (segment == kSegmentEga) {
    if (targets.count == 0) return;
    for (int i = 0; i < targets.count; ++i)
      targets.plane[i][offset] = targets.forced[i] ? targets.forcedByte[i] : value;
    if (a.mode == VideoMode::Ega640x350) forgetTextCellOfEgaByte(offset);
  } else if (segment == kSegmentB800) {
    if (offset >= kB800Bytes) return;  // beyond B800h's 32 KiB lies the adapter's ROM
    a.b800[offset] = value;
    if (a.mode == VideoMode::Cga640x200) forgetTextCellOfCgaByte(offset);
  }
}

// The bytes of a block: line r from values + r * width, or every byte `fill`.
struct BlockBytes {
  const uint8_t* values;  // nullptr: every byte is `fill`
  uint8_t fill;
  int width;

  uint8_t at(int r, int j) const { return values != nullptr ? values[r * width + j] : fill; }
};

// Bytes j .. j + count - 1 of lines r .. r + lines - 1 into the planes, line by line `pitch` bytes
// apart from `offset`. Plain loops over values held in locals rather than memcpy and memset: the
// lines of a glyph are a few bytes long, shorter than what those calls take to set up, and a
// byte stored through a pointer could be any field of the structures the loops would read.
void copyToPlanes(const PlaneTargets& targets, uint16_t offset, int pitch, const BlockBytes& bytes,
                  int r, int lines, int j, int count) {
  const uint8_t* const values = bytes.values;
  const uint8_t fill = bytes.fill;
  const int width = bytes.width;
  for (int i = 0; i < targets.count; ++i) {
    const bool forced = targets.forced[i];
    const uint8_t forcedByte = targets.forcedByte[i];
    uint8_t* to = targets.plane[i] + offset;
    for (int line = r; line < r + lines; ++line, to += pitch) {
      if (forced || values == nullptr) {
        const uint8_t byte = forced ? forcedByte : fill;
        for (int k = 0; k < count; ++k) to[k] = byte;
      } else {
        const uint8_t* from = values + line * width + j;
        for (int k = 0; k < count; ++k) to[k] = from[k];
      }
    }
  }
}

// Stores bytes j .. j + count - 1 of line r at offset, offset + 1, ... while they lie on one row
// of the current mode's picture (or all off it) and one row of text cells, and returns how many
// that is: 0 when the byte at `offset` has to be stored alone (storeByte).
int storeRun(AdapterState& a, const PlaneTargets& targets, uint16_t segment, uint16_t offset,
             const BlockBytes& bytes, int r, int j, int count) {
  count = std::min(count, kPlaneBytes - offset);  // the offsets wrap at the segment's end
  if (segment == kSegmentEga && a.mode == VideoMode::Ega640x350) {
    const int fromStart = static_cast<uint16_t>(offset - startAddress(a));
    const int row = fromStart < kEgaPageBytes ? fromStart / kEgaLineBytes : -1;
    count = std::min(count, row >= 0 ? kEgaLineBytes - fromStart % kEgaLineBytes
                                     : kPlaneBytes - fromStart);  // up to where the page begins
    if (offset < kEgaPageBytes) count = std::min(count, kEgaLineBytes - offset % kEgaLineBytes);
    if (row >= 0) notePictureRowsChange(row, row);
    else noteAdapterWrite();
    if (targets.count == 0) return count;
    copyToPlanes(targets, offset, 0, bytes, r, 1, j, count);
    if (offset < kEgaPageBytes)
      textGridForget(offset % kEgaLineBytes, offset / kEgaLineBytes / kEgaCellLines, count);
    return count;
  }
  if (segment == kSegmentB800 && a.mode == VideoMode::Cga640x200) {
    const int line = lineOfCgaByte(offset);
    if (line < 0) return 0;
    const int column = (offset & (kCgaBankOffset - 1)) % kCgaLineBytes;
    count = std::min(count, kCgaLineBytes - column);
    notePictureRowsChange(line, line);
    for (int k = 0; k < count; ++k) a.b800[offset + k] = bytes.at(r, j + k);
    textGridForget(column, line / kCgaCellLines, count);
    return count;
  }
  return 0;
}

// A block of mode 10h whose lines are one picture row apart and lie on the page, each within one
// row of the picture and of text cells, as the glyphs and rectangles of the game's boards are:
// copied line by line with its rows and cells noted once. False, storing nothing, for any other.
bool storeEgaBlock(AdapterState& a, const PlaneTargets& targets, uint16_t offset, int height,
                   int pitch, const BlockBytes& bytes) {
  const int width = bytes.width;
  const int fromStart = static_cast<uint16_t>(offset - startAddress(a));
  const int lastLine = (height - 1) * kEgaLineBytes;
  if (a.mode != VideoMode::Ega640x350 || pitch != kEgaLineBytes || height <= 0 ||
      offset % kEgaLineBytes + width > kEgaLineBytes ||
      fromStart % kEgaLineBytes + width > kEgaLineBytes ||
      offset + lastLine + width > kEgaPageBytes || fromStart + lastLine + width > kEgaPageBytes)
    return false;
  copyToPlanes(targets, offset, kEgaLineBytes, bytes, 0, height, 0, width);
  notePictureRowsChange(fromStart / kEgaLineBytes, fromStart / kEgaLineBytes + height - 1);
  if (targets.count != 0) {
    const int column = offset % kEgaLineBytes;
    const int lastCellRow = (offset + lastLine) / kEgaLineBytes / kEgaCellLines;
    for (int cellRow = offset / kEgaLineBytes / kEgaCellLines; cellRow <= lastCellRow; ++cellRow)
      textGridForget(column, cellRow, width);
  }
  return true;
}

void storeBlock(uint16_t segment, uint16_t offset, int height, int pitch, const BlockBytes& bytes) {
  AdapterState& a = adapterState();
  const PlaneTargets targets = planeTargets(a);
  if (segment == kSegmentEga && storeEgaBlock(a, targets, offset, height, pitch, bytes)) return;
  for (int r = 0; r < height; ++r) {
    const auto lineOffset = static_cast<uint16_t>(offset + r * pitch);
    for (int j = 0; j < bytes.width;) {
      const auto at = static_cast<uint16_t>(lineOffset + j);
      const int run = storeRun(a, targets, segment, at, bytes, r, j, bytes.width - j);
      if (run > 0) {
        j += run;
      } else {
        storeByte(a, targets, segment, at, bytes.at(r, j));
        ++j;
      }
    }
  }
}

}  // namespace

void storeVideoByte(uint16_t segment, uint16_t offset, uint8_t value) {
  AdapterState& a = adapterState();
  storeByte(a, planeTargets(a), segment, offset, value);
}

void storeVideoBlock(uint16_t segment, uint16_t offset, int width, int height, int pitch,
                     const uint8_t* values) {
  if (width > 0) storeBlock(segment, offset, height, pitch, {values, 0, width});
}

void fillVideoBlock(uint16_t segment, uint16_t offset, int width, int height, int pitch,
                    uint8_t value) {
  if (width > 0) storeBlock(segment, offset, height, pitch, {nullptr, value, width});
}

uint8_t loadVideoByte(uint16_t segment, uint16_t offset) {
  const AdapterState& a = adapterState();
  if (segment == kSegmentEga) return a.planes[a.graphics[4] & 3][offset];  // read mode 0: the Read Map plane
  if (segment == kSegmentB800 && offset < kB800Bytes) return a.b800[offset];
  return 0xFF;  // nothing answers there
}

}  // namespace pc
