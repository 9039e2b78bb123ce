#include "host/web/browser_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "host/web/browser.h"
#include "host/support/browser_keys.h"
#include "pc/host_api.h"

namespace host::web {
namespace {

constexpr const char* kCanvas = "#screen";

// The shortest press the game is shown. The game polls the button state between its other work,
// and a touchpad's tap comes as a press and a release within a millisecond or two.
constexpr pc::Nanos kShortestPress = 40'000'000;

struct Pointer {
  PlayerInput* host = nullptr;
  void (*userGesture)() = nullptr;
  double clientX = -1.0;  // the last place seen, in the page's client coordinates
  double clientY = -1.0;
  uint16_t held = 0;      // the buttons held on the page: bit 0 left, bit 1 right
  uint16_t shown = 0;     // the buttons the driver reports: those held, and those just released
  pc::Nanos pressedAt[2] = {0, 0};
  pc::VideoMode mode = pc::VideoMode::Text80x25;
};

Pointer pointer;

pc::Nanos machineNow() { return pointer.host != nullptr ? pointer.host->machineTime() : 0; }

// The buttons to report: those held, and those released before they were held kShortestPress.
uint16_t buttonsToShow(pc::Nanos now) {
  uint16_t shown = pointer.held;
  for (int b = 0; b < 2; ++b) {
    const auto bit = static_cast<uint16_t>(1u << b);
    if ((pointer.shown & bit) && now < pointer.pressedAt[b] + kShortestPress) shown |= bit;
  }
  return shown;
}

void sendMouse() {
  wakeProgram();  // the game must see it before a wait of its runs on
  pointer.shown = buttonsToShow(machineNow());
  if (pointer.clientX < 0.0) return;
  double rect[4];
  canvasRect(rect);
  if (rect[2] <= 0.0 || rect[3] <= 0.0) return;
  const pc::MouseScreen screen = pc::mouseScreen();
  const double fx = (pointer.clientX - rect[0]) / rect[2];
  const double fy = (pointer.clientY - rect[1]) / rect[3];
  const int x = std::clamp(static_cast<int>(std::floor(fx * screen.width)), 0, screen.width - 1);
  const int y = std::clamp(static_cast<int>(std::floor(fy * screen.height)), 0, screen.height - 1);
  pointer.host->playerMouse(x, y, pointer.shown);
}

// Follows the page's buttons (its bit 0 is the main, left, button and bit 1 the secondary, right,
// one, as the driver's), noting when each was pressed.
void followButtons(unsigned short browserButtons) {
  const auto held = static_cast<uint16_t>(browserButtons & 3u);
  const pc::Nanos now = machineNow();
  for (int b = 0; b < 2; ++b) {
    const auto bit = static_cast<uint16_t>(1u << b);
    if ((held & bit) && !(pointer.held & bit)) pointer.pressedAt[b] = now;
  }
  pointer.held = held;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  if (pointer.userGesture != nullptr) pointer.userGesture();
  const KeyCodes k =
      mapBrowserKey(e->key, e->code, KeyModifiers{e->shiftKey != 0, e->ctrlKey != 0,
                                                  e->altKey != 0, e->metaKey != 0});
  if (!k.taken) return EM_FALSE;
  if (k.extended || k.code != 0) pointer.host->playerKey(k.code, k.extended);
  wakeProgram();
  return EM_TRUE;  // the page does nothing with it: no scrolling, no reload
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  if (pointer.userGesture != nullptr) pointer.userGesture();
  pointer.clientX = static_cast<double>(e->clientX);
  pointer.clientY = static_cast<double>(e->clientY);
  followButtons(e->buttons);
  sendMouse();
  return EM_TRUE;  // no text selection, no dragging of the canvas
}

EM_BOOL onMouseMoveOrUp(int, const EmscriptenMouseEvent* e, void*) {
  pointer.clientX = static_cast<double>(e->clientX);
  pointer.clientY = static_cast<double>(e->clientY);
  followButtons(e->buttons);
  sendMouse();
  return EM_FALSE;
}

// Leaving the page lets go of the buttons; the release would otherwise never be seen.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  pointer.held = 0;
  sendMouse();
  return EM_FALSE;
}

}  // namespace

void installBrowserInput(PlayerInput& host, void (*userGesture)()) {
  pointer.host = &host;
  pointer.userGesture = userGesture;
  pointer.mode = pc::adapterMode();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouseDown);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                    onMouseMoveOrUp);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                  onMouseMoveOrUp);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
}

void followTouch(double clientX, double clientY, unsigned buttons) {
  pointer.clientX = clientX;
  pointer.clientY = clientY;
  followButtons(static_cast<unsigned short>(buttons));
  sendMouse();
}

void touchGesture() {
  if (pointer.userGesture != nullptr) pointer.userGesture();
}

pc::Nanos nextMouseChange() {
  pc::Nanos next = ~pc::Nanos{0};
  for (int b = 0; b < 2; ++b) {
    const auto bit = static_cast<uint16_t>(1u << b);
    if ((pointer.shown & bit) && !(pointer.held & bit))
      next = std::min(next, pointer.pressedAt[b] + kShortestPress);
  }
  return next;
}

void followMouse() {
  const pc::VideoMode mode = pc::adapterMode();
  const bool releaseDue = pointer.shown != buttonsToShow(machineNow());
  if (mode == pointer.mode && !releaseDue) return;
  pointer.mode = mode;
  sendMouse();
}

}  // namespace host::web
