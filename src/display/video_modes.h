// Video modes, the retrace clock, screen slides and the board geometry table.
#pragma once
#include <cstdint>

#include "display/glyph_sets.h"

// The display state, shared by all display operations.
struct DisplayState {
  uint16_t videoBase;           // A000h (EGA/VGA graphics) or B800h (CGA graphics, colour text)
  int16_t textRowPx;            // pixel height of a BIOS text row: 14 EGA/VGA, 8 CGA
  int16_t retraceUsable;        // 1 while the vertical retrace can be polled
  int16_t glyphBytes;           // bytes per glyph of currentGlyphSet
  const GlyphSet* currentGlyphSet;
};
extern DisplayState display;

void setVideoMode(int16_t mode);
void setDisplayStart(uint16_t offset);
void probeRetrace();
void waitRetrace();
void enterGraphicsMode();
void beginScreen();
void revealScreen();
// kind 1: text screen; 0: small board layout; anything else: big board layout.
void setLayout(int16_t kind);

void resetDisplayState();
