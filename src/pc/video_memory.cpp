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
#include "pc/video_memory.h"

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

}  // namespace

void storeVideoByte(uint16_t segment, uint16_t offset, uint8_t value) {
  AdapterState& a = adapterState();
  noteStoreSeen(a, segment, offset);
  if (segment == kSegmentEga) {
    const uint8_t planesOn = mapMask(a);
    if (planesOn == 0) return;
    const uint8_t enable = enableSetReset(a);
    const uint8_t colour = setResetColour(a);
    for (int p = 0; p < 4; ++p) {
      if (!(planesOn & (1 << p))) continue;
      uint8_t byte = value;
      if (enable & (1 << p)) byte = (colour & (1 << p)) ? 0xFF : 0x00;
      a.planes[p][offset] = byte;
    }
    if (a.mode == VideoMode::Ega640x350) forgetTextCellOfEgaByte(offset);
  } else if (segment == kSegmentB800) {
    if (offset >= kB800Bytes) return;  // beyond B800h's 32 KiB lies the adapter's ROM
    a.b800[offset] = value;
    if (a.mode == VideoMode::Cga640x200) forgetTextCellOfCgaByte(offset);
  }
}

uint8_t loadVideoByte(uint16_t segment, uint16_t offset) {
  const AdapterState& a = adapterState();
  if (segment == kSegmentEga) return a.planes[a.graphics[4] & 3][offset];  // read mode 0: the Read Map plane
  if (segment == kSegmentB800 && offset < kB800Bytes) return a.b800[offset];
  return 0xFF;  // nothing answers there
}

}  // namespace pc
