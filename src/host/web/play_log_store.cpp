/*
 * Carries the play log between C++ strings and the page's script. Taking a log suspends the
 * program until the page has answered; storing one and reporting the game's end do not wait.
 */
#include "host/web/play_log_store.h"

#include <emscripten.h>

#include <cstdlib>

namespace host::web {
namespace {

// The text comes back in memory the program frees.
EM_ASYNC_JS(char*, jsTakeLogToReplay, (int* dropped), {
  var found = await Module['page'].takeLogToReplay();
  HEAP32[dropped >> 2] = found.dropped ? 1 : 0;
  if (!found.text) return 0;
  var size = lengthBytesUTF8(found.text) + 1;
  var text = _malloc(size);
  stringToUTF8(found.text, text, size);
  return text;
});
// UTF8ToString copies the text into a JavaScript string, so the caller's buffer need not outlive
// the call.
EM_JS(void, jsStoreLog, (const char* text, int fresh), {
  Module['page'].storeLog(UTF8ToString(text), fresh !== 0);
});
EM_JS(void, jsGameEnded, (), { Module['page'].gameEnded(); });

}  // namespace

std::string takeLogToReplay(bool& dropped) {
  int droppedFlag = 0;
  // The flag is written even when no text comes back, so `dropped` is set on both paths.
  char* text = jsTakeLogToReplay(&droppedFlag);
  dropped = droppedFlag != 0;
  if (text == nullptr) return {};
  std::string result(text);
  std::free(text);
  return result;
}

void storeLog(const std::string& text, bool fresh) { jsStoreLog(text.c_str(), fresh ? 1 : 0); }

void gameEnded() { jsGameEnded(); }

}  // namespace host::web
