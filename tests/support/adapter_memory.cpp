/*
 * Looks straight into the adapter's state; plane numbers are masked to 0..3 and offsets into b800
 * wrap at its size.
 */
#include "support/adapter_memory.h"

#include "pc/adapter_state.h"

namespace support {

uint16_t adapterStartAddress() { return pc::startAddress(pc::adapterState()); }

uint8_t adapterPlaneByte(int plane, uint16_t offset) {
  return pc::adapterState().planes[plane & 3][offset];
}

uint8_t adapterB800Byte(uint16_t offset) {
  return pc::adapterState().b800[offset % pc::kB800Bytes];
}

}  // namespace support
