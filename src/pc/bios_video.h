// BIOS video service (interrupt 10h) of the emulated PC: the functions the game calls.
#pragma once
#include <cstdint>

namespace pc {

// Function 00h: set mode 03h, 06h or 10h. Clears the screen (black in the graphics modes; blanks
// with attribute 07h in text mode), homes the cursor, start address 0, default palette.
void biosSetVideoMode(uint8_t mode);
// Function 02h / 03h: cursor of page 0, rows and columns counted from 0.
void biosSetCursor(uint8_t row, uint8_t column);
void biosReadCursor(uint8_t& row, uint8_t& column);
// Function 0Eh: teletype output of one character with colour `colour` (used in mode 10h only:
// font pixels in the colour on black, or XORed onto the picture when bit 7 is set; mode 6 draws
// white on black, mode 3 changes only the character byte). CR, LF, BS (not past column 1) and BEL
// (a beep of a tenth of a second) are obeyed; other bytes are drawn; wrap after column 80, scroll
// at row 25. Cursor positions beyond the screen are kept to its last row and column.
void biosTeletype(uint8_t character, uint8_t colour);

}  // namespace pc
