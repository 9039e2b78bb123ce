// Video memory stores and loads as the CPU makes them.
//
// A000h is the four planes of mode 10h. A store goes to every plane that the Map Mask enables; in
// write mode 0 (with the bit mask at FFh) each such plane receives the stored byte, except the
// planes whose Enable Set/Reset bit is 1, which receive 00h or FFh from their bit of the
// Set/Reset colour. B800h is CGA and colour text memory, stored as it comes.
//
// A store that lands on the visible page of a graphics mode draws over the text cell its eight
// pixels lie in, so that cell forgets what the teletype wrote there.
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

void forgetTextCellOfCgaByte(uint16_t offset) {
  if (offset >= 2 * kCgaBankOffset) return;
  const int inBank = offset & (kCgaBankOffset - 1);
  const int line = (inBank / kCgaLineBytes) * 2 + (offset >= kCgaBankOffset ? 1 : 0);
  if (line >= kCgaLines) return;  // the few bytes after each bank's 100 lines
  textGridForget(inBank % kCgaLineBytes, line / kCgaCellLines);
}

}  // namespace

void storeVideoByte(uint16_t segment, uint16_t offset, uint8_t value) {
  notePictureChange();
  AdapterState& a = adapterState();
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
