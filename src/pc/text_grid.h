// What the teletype last wrote at each of the 80 x 25 text cells, for the state file. In text mode
// it is simply the characters of the screen. In the graphics modes a cell forgets its character as
// soon as anything else (a glyph, a rectangle) is stored over any of its pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// Row 0..24 as 80 characters of code page 437 converted to UTF-8.
std::string textGridRowUtf8(int row);
// The raw code page 437 byte at (column 0..79, row 0..24); 32 where nothing is known.
uint8_t textGridChar(int column, int row);

// The machine's side (adapter, BIOS teletype and video memory stores):
// forgets every character of the graphics-mode grid (a mode set);
void textGridClear();
// notes the character the teletype drew at (column, row);
void textGridNote(int column, int row, uint8_t character);
// forgets the characters of `count` cells from (column, row) along the row: something else was
// drawn over their pixels;
void textGridForget(int column, int row, int count = 1);
// moves the rows up by one and forgets the bottom row (the teletype's scroll).
void textGridScrollUp();

// Code page 437 to Unicode (code point) for all 256 bytes; 0..31 as the PC shows them (smileys,
// arrows...), 127 as the house.
char32_t cp437ToUnicode(uint8_t byte);
// Unicode to code page 437; -1 where the code page has no such character.
int unicodeToCp437(char32_t codePoint);
// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t codePoint);
// Decodes the UTF-8 sequence at text[at]: returns its length (1..4) and puts its code point in
// `codePoint`, or returns 0 when no well-formed sequence starts there (a stray continuation byte,
// a cut-off sequence, an overlong form, a surrogate or a code point past U+10FFFF).
size_t decodeUtf8(std::string_view text, size_t at, char32_t& codePoint);

}  // namespace pc
