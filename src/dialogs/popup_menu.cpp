// The pop-up menu: drawing, the press-hold-release selection and the clean-up.
#include "dialogs/popup_menu.h"

#include "common/int16.h"
#include "devices/mouse.h"
#include "dialogs/line_input.h"
#include "display/blit.h"
#include "display/text_output.h"
#include "display/video_modes.h"

namespace {

constexpr int16_t kLineBuffer = 40;        // a menu line and its terminator
constexpr uint16_t kYellowFrame = 0x0001;  // set/reset colour 0, plane 0 enabled: lit pixels yellow

}  // namespace

void menuLine(const char* text, char stop, int16_t n) {
  char line[kLineBuffer];
  if (n > kLineBuffer - 1) n = kLineBuffer - 1;
  if (n < 0) n = 0;
  int16_t i = 0;
  // A label longer than the line is cut at the line's end.
  while (i < n && text[i] != '\0' && text[i] != stop) {
    line[i] = text[i];
    ++i;
  }
  while (i < n) line[i++] = ' ';
  line[i] = '\0';
  putString(line);
}

void drawMenu(int16_t width, int16_t count, const char* items) {
  setCursor(2, 1);
  menuLine("*", '*', width);
  const char* item = items;
  for (int16_t i = 1; i <= count; ++i) {
    setCursor(2, i16(i + 1));
    putChar(' ');
    menuLine(item, '[', i16(width - 1));
    const int16_t end = indexOfChar(item, ']');
    if (end < 0) return;  // fewer items than the count: no bottom line, no frame
    item += end + 1;
  }
  setCursor(2, i16(count + 2));
  menuLine("*", '*', width);

  const int16_t rowPx = display.textRowPx;
  const int16_t barRows = i16((count + 2) * rowPx);
  fillRect(0, 0, 1, barRows, 0xC0, kYellowFrame);
  fillRect(i16(width + 1), 0, 1, barRows, 0x03, kYellowFrame);
  fillRect(0, 0, i16(width + 2), 1, 0xFF, kYellowFrame);
  fillRect(0, barRows, i16(width + 2), 1, 0xFF, kYellowFrame);
}

int16_t menuItemAt(int16_t width, int16_t count, int16_t x, int16_t y) {
  const int16_t rowPx = display.textRowPx;
  // Right of the labels, or below the last item (whose last pixel row is left out): no item.
  // The driver never reports a position left of or above the screen; should one come, it is
  // no item either, rather than a negative one.
  if (x < 0 || y < 0 || x > 8 * width || y > (count + 1) * rowPx - 2) return 0;
  return i16(y / rowPx);
}

int16_t menuItemKey(const char* items, int16_t item) {
  const char* p = items;
  for (int16_t i = 1; i <= item; ++i) {
    const int16_t open = indexOfChar(p, '[');
    if (open < 0) return 0;
    p += open + 1;
    if (i == item) return static_cast<uint8_t>(*p);
  }
  return 0;
}

int16_t popUpMenu(int16_t width, int16_t count, const char* items, int16_t& key) {
  setTextColour(10);  // the labels in light green
  const int16_t savedColumn = cursorColumn();
  const int16_t savedRow = cursorRow();
  hideMouse();
  drawMenu(width, count, items);
  showMouse();
  setTextColour(15);  // the marker in white

  int16_t selected = 0;
  while (readMouse() == MOUSE_RIGHT) {
    const int16_t under = menuItemAt(width, count, mouseX, mouseY);
    if (under != selected) {
      hideMouse();
      if (selected != 0) {
        setCursor(2, i16(selected + 1));
        putChar(' ');
      }
      selected = under;
      if (selected != 0) {
        setCursor(2, i16(selected + 1));
        putChar('*');
      }
      showMouse();
    }
  }
  // The right button released, or another button pressed as well.
  hideMouse();
  key = selected != 0 ? menuItemKey(items, selected) : 0;
  setCursor(savedColumn, savedRow);
  fillRect(0, 0, i16(width + 2), i16((count + 2) * display.textRowPx + 1), 0, 0);
  return selected;
}
