// The state every display operation shares: the video segment, the text row height, the current
// glyph set, and the colour of teletype text.
#pragma once
#include <cstdint>

#include "display/glyph_sets.h"

struct DisplayState {
  uint16_t videoBase;  // A000h (EGA/VGA graphics) or B800h (CGA graphics, colour text)
  int16_t textRowPx;   // pixel height of a BIOS text row: 14 EGA/VGA, 8 CGA
  int16_t glyphBytes;  // bytes per glyph of currentGlyphSet
  const GlyphSet* currentGlyphSet;
};
extern DisplayState display;

// The attribute the BIOS teletype writes text in.
extern uint8_t textColour;

// The text colour (0..127) on EGA and VGA; CGA graphics text is always white, so there it stays.
void setTextColour(int16_t colour);

// The display state and the text colour back to their values at power-on.
void resetDisplayState();
