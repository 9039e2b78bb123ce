// The two drawing primitives: a glyph copied into video memory, and a filled rectangle.
#pragma once
#include <cstdint>

void drawGlyph(int16_t xBytes, int16_t yPx, int16_t wBytes, int16_t hRows, const uint8_t* bitmap);
// planeControl: high byte the set/reset colour, low byte the enable mask (EGA/VGA only).
void fillRect(int16_t xBytes, int16_t yPx, int16_t wBytes, int16_t hRows, uint8_t pattern,
              uint16_t planeControl);
