// Video modes, screen slides and the layouts of the geometry table (common/layout_table.h).
#pragma once
#include <cstdint>

#include "common/layout_table.h"
#include "display/display_state.h"

void setVideoMode(int16_t mode);
void setDisplayStart(uint16_t offset);
void enterGraphicsMode();
void beginScreen();
void revealScreen();
// Copies the row of `kind` for the current adapter into the BoardGeometry and chooses its glyph
// set. Draws nothing; the caller redraws after it.
void setLayout(LayoutKind kind);
