/*
 * Forwards the web host's calls to the object at Module['page'], which must be in place before the
 * first of them; pageNow alone asks Emscripten instead. Flags cross as 0 or 1, and pictures and
 * samples as views of the program's memory. yieldUntil is the one call that suspends the C++ code;
 * the others return straight away.
 */
#include "host/web/browser.h"

#include <emscripten.h>

namespace host::web {
namespace {

// The C++ stack stays suspended at the await until the page calls `resolve`; input handlers such
// as onKeyDown run meanwhile and may call wakeProgram.
EM_ASYNC_JS(void, jsYieldUntil, (double deadline, int precise), {
  await new Promise(function(resolve) {
    Module['page'].yieldUntil(deadline, precise !== 0, resolve);
  });
});
EM_JS(void, jsWakeProgram, (), { Module['page'].wakeProgram(); });
EM_JS(void, jsRequestDraw, (), { Module['page'].requestDraw(); });
EM_JS(void, jsRequestDrawAt, (double deadline), { Module['page'].requestDrawAt(deadline); });
// The view spans the whole picture, whichever rows changed: 640 x 350 takes 896,000 bytes from
// `rgba`.
EM_JS(void, jsPresentRows, (const uint8_t* rgba, int width, int height, int top, int rows), {
  var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module['page'].present(bytes, width, height, top, rows);
});
// HEAPF64 counts in doubles, so the byte address is divided by 8: 4096 becomes index 512.
EM_JS(void, jsCanvasRect, (double* rect), {
  var r = Module['page'].canvasRect();
  HEAPF64.set([ r.left, r.top, r.width, r.height ], rect >> 3);
});
EM_JS(void, jsSetPointerHidden, (int hidden), { Module['page'].setPointerHidden(hidden !== 0); });
EM_JS(int, jsStartAudio, (), { return Module['page'].startAudio(); });
// `count` is in samples, not bytes. SpeakerOutput::feed renders its next chunk into the same
// buffer, so the view holds these samples only until then.
EM_JS(void, jsPushSamples, (const int16_t* samples, size_t count), {
  Module['page'].pushSamples(new Int16Array(HEAPU8.buffer, samples, count));
});
EM_JS(void, jsRestAudio, (), { Module['page'].restAudio(); });
EM_JS(void, jsWakeAudio, (), { Module['page'].wakeAudio(); });
// UTF8ToString makes "" of a null pointer, so a missing `touchText` is passed on as null instead.
EM_JS(void, jsSetHint, (const char* text, const char* touchText), {
  Module['page'].setHint(UTF8ToString(text), touchText ? UTF8ToString(touchText) : null);
});
EM_JS(void, jsInstallPage, (), { Module['page'].install(); });

}  // namespace

double pageNow() { return emscripten_get_now(); }
void yieldUntil(double deadline, bool precise) { jsYieldUntil(deadline, precise ? 1 : 0); }
void wakeProgram() { jsWakeProgram(); }
void requestDraw() { jsRequestDraw(); }
void requestDrawAt(double deadline) { jsRequestDrawAt(deadline); }
void presentRows(const uint8_t* rgba, int width, int height, int top, int rows) {
  jsPresentRows(rgba, width, height, top, rows);
}
void canvasRect(double rect[4]) { jsCanvasRect(rect); }
void setPointerHidden(bool hidden) { jsSetPointerHidden(hidden ? 1 : 0); }
int startAudio() { return jsStartAudio(); }
void pushSamples(const int16_t* samples, size_t count) { jsPushSamples(samples, count); }
void restAudio() { jsRestAudio(); }
void wakeAudio() { jsWakeAudio(); }
void setHint(const char* text, const char* touchText) { jsSetHint(text, touchText); }
void installPage() { jsInstallPage(); }

}  // namespace host::web
