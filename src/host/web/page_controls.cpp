// What the page's own controls for touch screens call in the program: the first finger as the
// mouse (touch_input.js); and what the program tells them: the name of the screen the game is
// on, by which the on-screen keys (onscreen_keys.js) label what each key does there.
#include "host/web/page_controls.h"

#include <emscripten.h>

#include "host/web/browser_input.h"
#include "shell/active_screen.h"

namespace {

EM_JS(void, jsScreenChanged, (const char* name), {
  Module['page'].screenChanged(UTF8ToString(name));
});

bool told = false;
Screen toldScreen = Screen::notice;

}  // namespace

void host::web::tellScreenChange() {
  if (told && activeScreen == toldScreen) return;
  told = true;
  toldScreen = activeScreen;
  jsScreenChanged(screenName(activeScreen));
}

extern "C" EMSCRIPTEN_KEEPALIVE void webTouchPointer(double clientX, double clientY, int buttons) {
  host::web::followTouch(clientX, clientY, static_cast<unsigned>(buttons));
}

extern "C" EMSCRIPTEN_KEEPALIVE void webTouchEnded() { host::web::touchGesture(); }
