// The three video modes the adapter knows, by their BIOS mode numbers.
#pragma once
#include <cstdint>

namespace pc {

enum class VideoMode : uint8_t { Text80x25 = 0x03, Cga640x200 = 0x06, Ega640x350 = 0x10 };

}  // namespace pc
