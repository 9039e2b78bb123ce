// Video modes, screen slides and the layouts of the geometry table (common/layout_table.h).
#pragma once
#include <cstdint>

#include "display/display_state.h"

void setVideoMode(int16_t mode);
void setDisplayStart(uint16_t offset);
void enterGraphicsMode();
void beginScreen();
void revealScreen();
// kind 1: text screen; 0: small board layout; anything else: big board layout.
void setLayout(int16_t kind);
