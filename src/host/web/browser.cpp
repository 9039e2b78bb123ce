#include "host/web/browser.h"

#include <emscripten.h>

namespace host::web {
namespace {

EM_ASYNC_JS(void, jsYieldUntil, (double deadline, int precise), {
  await new Promise(function(resolve) { dodevozPage.yieldUntil(deadline, precise !== 0, resolve); });
});
EM_JS(void, jsRequestDraw, (), { dodevozPage.requestDraw(); });
EM_JS(void, jsPresentFrame, (const uint8_t* rgba, int width, int height), {
  dodevozPage.present(rgba, width, height);
});
EM_JS(void, jsCanvasRect, (double* rect), {
  var r = dodevozPage.canvasRect();
  HEAPF64.set([ r.left, r.top, r.width, r.height ], rect >> 3);
});
EM_JS(void, jsSetPointerHidden, (int hidden), { dodevozPage.setPointerHidden(hidden !== 0); });
EM_JS(int, jsStartAudio, (), { return dodevozPage.startAudio(); });
EM_JS(void, jsPushSamples, (const int16_t* samples, size_t count), {
  dodevozPage.pushSamples(samples, count);
});
EM_JS(double, jsLocalTimeOfDay, (), {
  var now = new Date();
  var midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  return now.getTime() - midnight.getTime();
});
EM_JS(void, jsSetHint, (const char* text, const char* touchText), {
  dodevozPage.setHint(UTF8ToString(text), touchText ? UTF8ToString(touchText) : null);
});
EM_JS(void, jsInstallPage, (), { dodevozPage.install(); });

}  // namespace

double pageNow() { return emscripten_get_now(); }
void yieldUntil(double deadline, bool precise) { jsYieldUntil(deadline, precise ? 1 : 0); }
void requestDraw() { jsRequestDraw(); }
void presentFrame(const uint8_t* rgba, int width, int height) { jsPresentFrame(rgba, width, height); }
void canvasRect(double rect[4]) { jsCanvasRect(rect); }
void setPointerHidden(bool hidden) { jsSetPointerHidden(hidden ? 1 : 0); }
int startAudio() { return jsStartAudio(); }
void pushSamples(const int16_t* samples, size_t count) { jsPushSamples(samples, count); }
double localTimeOfDay() { return jsLocalTimeOfDay(); }
void setHint(const char* text, const char* touchText) { jsSetHint(text, touchText); }
void installPage() { jsInstallPage(); }

}  // namespace host::web
