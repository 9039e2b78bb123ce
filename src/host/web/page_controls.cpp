// What the page's own controls for touch screens call in the program: the first finger as the
// mouse (touch_input.js), and the name of the screen the game is on, by which the on-screen keys
// (onscreen_keys.js) label what each key does there.
#include <emscripten.h>

#include "host/web/browser_input.h"
#include "shell/active_screen.h"

extern "C" EMSCRIPTEN_KEEPALIVE void webTouchPointer(double clientX, double clientY, int buttons) {
  host::web::followTouch(clientX, clientY, static_cast<unsigned>(buttons));
}

extern "C" EMSCRIPTEN_KEEPALIVE void webTouchEnded() { host::web::touchGesture(); }

// The state file's name of the loop that is polling: "title", "play", "lineInput", ...
extern "C" EMSCRIPTEN_KEEPALIVE const char* webScreenName() { return screenName(activeScreen); }
