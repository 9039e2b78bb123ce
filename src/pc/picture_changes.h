// Whether the picture may have changed since a host last rendered it.
#pragma once
#include <cstdint>

namespace pc {

// A count that moves on whenever something the picture shows may have changed: a store to video
// memory, a register write, a mode set, the cursor, teletype output, the mouse pointer. A host that
// finds it (and the blink phase) as it was when it last rendered may keep the picture it has.
uint64_t pictureChangeCount();
void notePictureChange();

}  // namespace pc
