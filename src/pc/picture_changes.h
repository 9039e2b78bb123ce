// Whether the picture may have changed since a host last rendered it, and which of its rows.
#pragma once
#include <cstdint>

namespace pc {

// The most rows a picture has (the text mode's 400).
constexpr int kPictureRows = 400;

// A count that moves on whenever something the picture shows may have changed: a store to video
// memory, a register write, a mode set, the cursor, teletype output, the mouse pointer. A host that
// finds it (and the blink phase) as it was when it last rendered may keep the picture it has.
uint64_t pictureChangeCount();
// Anything in the picture may have changed: the whole of it is rendered again.
void notePictureChange();
// Rows first..last (0-based, of the current mode's picture) may have changed, and no others.
void notePictureRowsChange(int first, int last);
// A write to the adapter that the picture does not show (a register that steers stores, memory
// beyond what is shown): the count moves on, as for any write, but no row is marked.
void noteAdapterWrite();

// Whether the whole picture, or its row `row`, may have changed since the count was `count`.
bool wholePictureChangedSince(uint64_t count);
bool pictureRowChangedSince(int row, uint64_t count);

}  // namespace pc
