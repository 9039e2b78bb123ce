#include "host/web/browser_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "host/web/browser.h"
#include "host/web/key_mapping.h"
#include "host/web/web_host.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"

namespace host::web {
namespace {

constexpr const char* kCanvas = "#screen";

struct Pointer {
  WebHost* host = nullptr;
  double clientX = -1.0;  // the last place seen, in the page's client coordinates
  double clientY = -1.0;
  uint16_t buttons = 0;   // bit 0 left, bit 1 right
  pc::VideoMode mode = pc::VideoMode::Text80x25;
};

Pointer pointer;

// The mouse driver's screen: 640 x 350 in mode 10h, 640 x 200 in mode 6 and in text mode.
int driverHeight(pc::VideoMode mode) { return mode == pc::VideoMode::Ega640x350 ? 350 : 200; }

void sendMouse() {
  if (pointer.clientX < 0.0) return;
  double rect[4];
  canvasRect(rect);
  if (rect[2] <= 0.0 || rect[3] <= 0.0) return;
  const int height = driverHeight(pointer.mode);
  const double fx = (pointer.clientX - rect[0]) / rect[2];
  const double fy = (pointer.clientY - rect[1]) / rect[3];
  const int x = std::clamp(static_cast<int>(std::floor(fx * 640.0)), 0, 639);
  const int y = std::clamp(static_cast<int>(std::floor(fy * height)), 0, height - 1);
  pc::mouseSetState(x, y, pointer.buttons);
}

uint16_t driverButtons(unsigned short browserButtons) {
  // The page's bit 0 is the main (left) button, bit 1 the secondary (right) one, as the driver's.
  return static_cast<uint16_t>(browserButtons & 3u);
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  if (pointer.host != nullptr) pointer.host->userGesture();
  const KeyCodes k =
      mapBrowserKey(e->key, e->code, KeyModifiers{e->shiftKey != 0, e->ctrlKey != 0,
                                                  e->altKey != 0, e->metaKey != 0});
  if (!k.taken) return EM_FALSE;
  if (k.extended) {
    pc::keyboardPushExtended(k.code);
  } else if (k.code != 0) {
    pc::keyboardPushCharacter(k.code);
  }
  return EM_TRUE;  // the page does nothing with it: no scrolling, no reload
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  if (pointer.host != nullptr) pointer.host->userGesture();
  pointer.clientX = static_cast<double>(e->clientX);
  pointer.clientY = static_cast<double>(e->clientY);
  pointer.buttons = driverButtons(e->buttons);
  sendMouse();
  return EM_TRUE;  // no text selection, no dragging of the canvas
}

EM_BOOL onMouseMoveOrUp(int, const EmscriptenMouseEvent* e, void*) {
  pointer.clientX = static_cast<double>(e->clientX);
  pointer.clientY = static_cast<double>(e->clientY);
  pointer.buttons = driverButtons(e->buttons);
  sendMouse();
  return EM_FALSE;
}

// Leaving the page lets go of the buttons; the release would otherwise never be seen.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  pointer.buttons = 0;
  sendMouse();
  return EM_FALSE;
}

}  // namespace

void installBrowserInput(WebHost& host) {
  pointer.host = &host;
  pointer.mode = pc::adapterMode();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouseDown);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                    onMouseMoveOrUp);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                  onMouseMoveOrUp);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
}

void followMouseMode() {
  const pc::VideoMode mode = pc::adapterMode();
  if (mode == pointer.mode) return;
  pointer.mode = mode;
  sendMouse();
}

}  // namespace host::web
