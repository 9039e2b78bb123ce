// Words on the screen through the BIOS: the cursor, teletype characters, strings and numbers,
// the colouring of text-mode rows and the fixed-width texts at the panel edges.
#include "display/text_output.h"

#include "common/board.h"
#include "common/int16.h"
#include "display/ega_registers.h"
#include "display/video_modes.h"
#include "pc/bios_video.h"
#include "pc/video_memory.h"

namespace {

constexpr int16_t kTextMode = 0x03;
constexpr int kTextRows = 25;
constexpr int kBytesPerTextRow = 160;  // 80 cells of character and attribute
constexpr int16_t kPanelRightColumn = 75;
constexpr int16_t kPanelLeftColumn = 1;
const char kPanelBlank[] = "      ";

char numberBuffer[6];  // five digits of a 16-bit value and the terminator

void colourAttributes(uint8_t attribute, int first, int end) {
  for (int offset = first + 1; offset < end; offset += 2) {
    pc::storeVideoByte(kVideoSegmentCga, static_cast<uint16_t>(offset), attribute);
  }
}

}  // namespace

// Row 1..25 colours that row; row 0 sets text mode (a blank screen) and colours every row.
// Other rows are left alone.
void colourTextRows(uint8_t attribute, int16_t row) {
  if (row < 0 || row > kTextRows) return;
  display.videoBase = kVideoSegmentCga;
  if (row == 0) {
    setVideoMode(kTextMode);
    colourAttributes(attribute, 0, kTextRows * kBytesPerTextRow);
    return;
  }
  const int first = (row - 1) * kBytesPerTextRow;
  colourAttributes(attribute, first, first + kBytesPerTextRow);
}

void setCursor(int16_t col, int16_t row) {
  pc::biosSetCursor(static_cast<uint8_t>(row - 1), static_cast<uint8_t>(col - 1));
}

void putChar(uint8_t character) { pc::biosTeletype(character, textColour); }

// A line feed is followed by a carriage return, so "\n" starts the next row at column 1.
void putString(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    putChar(static_cast<uint8_t>(*p));
    if (*p == '\n') putChar('\r');
  }
}

void putNumber(int16_t value) {
  if (value == 0) {
    putChar('0');
    return;
  }
  int32_t magnitude = value;
  if (magnitude < 0) {
    putChar('-');
    magnitude = -magnitude;  // 32-bit, so -32768 prints as itself
  }
  int count = 0;
  while (magnitude != 0) {
    numberBuffer[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  numberBuffer[count] = '\0';
  while (count > 0) putChar(static_cast<uint8_t>(numberBuffer[--count]));
}

void putStringNumber(const char* text, int16_t value) {
  putString(text);
  putNumber(value);
}

namespace {

void putStringAt(const char* text, int16_t column, int16_t row) {
  setCursor(column, row);
  putString(text);
}

// The panel's field at `column` blanked, then `text` in it.
void putStringInBlank(const char* text, int16_t column, int16_t row) {
  putStringAt(kPanelBlank, column, row);
  putStringAt(text, column, row);
}

}  // namespace

void panelRightClear(const char* text, int16_t row) {
  putStringInBlank(text, kPanelRightColumn, row);
}

void panelRight(const char* text, int16_t row) { putStringAt(text, kPanelRightColumn, row); }

void panelLeftClear(const char* text, int16_t row) {
  putStringInBlank(text, kPanelLeftColumn, row);
}

void panelLeft(const char* text, int16_t row) { putStringAt(text, kPanelLeftColumn, row); }

int16_t cursorColumn() {
  uint8_t row = 0, column = 0;
  pc::biosReadCursor(row, column);
  return i16(column + 1);
}

int16_t cursorRow() {
  uint8_t row = 0, column = 0;
  pc::biosReadCursor(row, column);
  return i16(row + 1);
}
