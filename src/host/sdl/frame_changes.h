// Which parts of a frame changed since the last one shown, so that only those are scaled and
// sent to the screen (a blinking cursor is one small cell, not a whole window).
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/sdl/picture_layout.h"

namespace host::sdl {

constexpr size_t kMaxChangedAreas = 64;

// Compares two frames of width x height in tiles and puts the changed areas (runs of changed
// tiles along each band of rows) into `areas`; returns how many, 0 when nothing changed. When
// most of the frame changed, or the areas would be too many, the one area is the whole frame.
// `changedRows`, when given, says for each row whether it may differ at all: the others are not
// compared.
size_t changedAreas(const uint32_t* before, const uint32_t* after, int width, int height,
                    Rect* areas, const bool* changedRows = nullptr);

// The smallest part of `area` (of frames of `width` pixels a row) that holds every pixel in it
// that differs between the two frames; empty when none does. `changedRows` as above. A change
// of a few pixels (a cell, a tile of a border) is then scaled and sent as itself, not as the
// tiles it touches.
Rect tightArea(const uint32_t* before, const uint32_t* after, int width, const Rect& area,
               const bool* changedRows = nullptr);

}  // namespace host::sdl
