// The count of changes to what the picture shows, with the count at each row's last change.
#include "pc/picture_changes.h"

namespace pc {

namespace {

struct PictureChanges {
  uint64_t count = 0;
  uint64_t wholeChangedAt = 0;
  uint64_t rowChangedAt[kPictureRows] = {};
};

PictureChanges changes;

}  // namespace

uint64_t pictureChangeCount() { return changes.count; }

void notePictureChange() { changes.wholeChangedAt = ++changes.count; }

void notePictureRowsChange(int first, int last) {
  ++changes.count;
  if (first < 0) first = 0;
  if (last >= kPictureRows) last = kPictureRows - 1;
  for (int row = first; row <= last; ++row) changes.rowChangedAt[row] = changes.count;
}

void noteAdapterWrite() { ++changes.count; }

bool wholePictureChangedSince(uint64_t count) { return changes.wholeChangedAt > count; }

bool pictureRowChangedSince(int row, uint64_t count) {
  return row >= 0 && row < kPictureRows && changes.rowChangedAt[row] > count;
}

}  // namespace pc
