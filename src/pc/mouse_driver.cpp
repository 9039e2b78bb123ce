// The mouse driver (interrupt 33h, functions 0..3) and its pointer.
//
// The host reports where its pointer is and which buttons are held; the driver hands that to the
// game in pixels of the current graphics mode (640 x 350 in mode 10h; 640 x 200 in mode 6 and, as
// the driver's virtual screen, in text mode). The pointer is shown or hidden by the most recent
// show or hide call (no nesting count), and is drawn over the rendered frame, never into video
// memory, so the game's drawing never has to step around it.
#include "pc/mouse_driver.h"

#include <algorithm>
#include <cstddef>

#include "pc/adapter.h"
#include "pc/frame_clock.h"
#include "pc/idle_watch.h"
#include "pc/picture_changes.h"

namespace pc {
namespace {

struct MouseDriver {
  int x = 320;
  int y = 100;
  uint16_t buttons = 0;
  bool visible = false;
};

MouseDriver mouse;

// The classic arrow: 'X' black outline, 'o' white, '.' see-through. The hot spot is the tip.
constexpr int kPointerWidth = 12;
constexpr int kPointerHeight = 19;
constexpr const char* kPointer[kPointerHeight] = {
    "X...........",
    "XX..........",
    "XoX.........",
    "XooX........",
    "XoooX.......",
    "XooooX......",
    "XoooooX.....",
    "XooooooX....",
    "XoooooooX...",
    "XooooooooX..",
    "XoooooooooX.",
    "XooooooXXXXX",
    "XoooXooX....",
    "XooXXooX....",
    "XoX..XooX...",
    "XX...XooX...",
    "X.....XooX..",
    "......XooX..",
    ".......XX...",
};

}  // namespace

void mouseSetState(int x, int y, uint16_t buttons) {
  if (x != mouse.x || y != mouse.y) notePictureChange();
  // The program's next wait must not run on before it has read the new state.
  if (x != mouse.x || y != mouse.y || buttons != mouse.buttons) noteMachineActivity();
  mouse.x = x;
  mouse.y = y;
  mouse.buttons = buttons;
}

void mouseReset() {
  notePictureChange();
  mouse.visible = false;
  mouse.x = 320;
  mouse.y = mouseScreen().height / 2;
  mouse.buttons = 0;  // until the host next reports the buttons
}

void mouseShow() {
  if (!mouse.visible) notePictureChange();
  mouse.visible = true;
}

void mouseHide() {
  if (mouse.visible) notePictureChange();
  mouse.visible = false;
}

void mouseRead(int16_t& buttons, int16_t& x, int16_t& y) {
  noteBusyRead(BusyRead::mouse);
  idleBriefly();
  buttons = static_cast<int16_t>(mouse.buttons);
  const MouseScreen screen = mouseScreen();
  x = static_cast<int16_t>(std::clamp(mouse.x, 0, screen.width - 1));
  y = static_cast<int16_t>(std::clamp(mouse.y, 0, screen.height - 1));
}

bool mousePointerVisible() { return mouse.visible; }

bool hostPointerHidden(bool overPicture) { return overPicture && mouse.visible; }

MouseScreen mouseScreen() { return {640, adapterMode() == VideoMode::Ega640x350 ? 350 : 200}; }

void drawMousePointer(uint32_t* rgb, int width, int height, int firstRow, int endRow) {
  if (!mouse.visible || width <= 0 || height <= 0) return;
  // The driver's screen stretched over the frame: the text mode's 400-line picture shows the
  // driver's 640 x 200 virtual screen at double height.
  const MouseScreen screen = mouseScreen();
  const int px = std::clamp(mouse.x, 0, screen.width - 1) * width / screen.width;
  const int py = std::clamp(mouse.y, 0, screen.height - 1) * height / screen.height;
  for (int row = 0; row < kPointerHeight && py + row < height; ++row) {
    if (py + row < firstRow || py + row >= endRow) continue;
    uint32_t* line = rgb + static_cast<std::ptrdiff_t>(py + row) * width;
    for (int col = 0; col < kPointerWidth && px + col < width; ++col) {
      const char c = kPointer[row][col];
      if (c == 'X') line[px + col] = 0x000000;
      if (c == 'o') line[px + col] = 0xFFFFFF;
    }
  }
}

void resetMouseDriver() {
  notePictureChange();
  mouse = MouseDriver{};
}

}  // namespace pc
