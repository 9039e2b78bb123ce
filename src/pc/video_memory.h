// Video memory as the CPU sees it.
//   A000h: the four 64 KiB planes of mode 10h, written through the sequencer Map Mask and the
//          graphics controller Set/Reset in write mode 0 (bit mask FFh); a load returns the byte of
//          plane 0, as read mode 0 with the default read map does.
//   B800h: 32 KiB shared by CGA mode 6 (bank 0 at 0000h, bank 1 at 2000h) and text mode 3.
// Stores to other segments are ignored.
#pragma once
#include <cstdint>

namespace pc {

void storeVideoByte(uint16_t segment, uint16_t offset, uint8_t value);
// A block of `height` lines of `width` bytes, line r at offset + r * pitch (16-bit offsets, so
// they wrap within the segment), its bytes from `values` line by line: exactly what
// storeVideoByte makes of each of those bytes in turn, but in one call, as a glyph or a filled
// rectangle is drawn. fillVideoBlock stores `value` at every byte of the block.
void storeVideoBlock(uint16_t segment, uint16_t offset, int width, int height, int pitch,
                     const uint8_t* values);
void fillVideoBlock(uint16_t segment, uint16_t offset, int width, int height, int pitch,
                    uint8_t value);
uint8_t loadVideoByte(uint16_t segment, uint16_t offset);

}  // namespace pc
