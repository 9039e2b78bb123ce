// The count of changes to what the picture shows.
#include "pc/picture_changes.h"

namespace pc {

namespace {

uint64_t pictureChanges = 0;

}  // namespace

uint64_t pictureChangeCount() { return pictureChanges; }

void notePictureChange() { ++pictureChanges; }

}  // namespace pc
