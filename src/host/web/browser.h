// The page's services that the web host's C++ calls: small bridges to the page script
// (the hooks web_page.js gives the program), one line of JavaScript each.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host::web {

// Milliseconds on the page's clock (performance.now()).
double pageNow();
// Gives the browser its turn until `deadline` (page milliseconds); the program resumes from a
// later task. `precise`: on a timer aimed at the deadline, which the page fires within a
// millisecond or so of it (a frame start); otherwise a millisecond or so late and at least 4 ms
// after now, sparing the processor.
void yieldUntil(double deadline, bool precise);
// Ends the yield under way at the next task: input has come that the program must see.
void wakeProgram();
// Asks for WebHost::drawFrame at the page's next display refresh (once, however often asked).
void requestDraw();
// Asks for it at the first display refresh after `deadline` (page milliseconds), in place of
// any such request made before.
void requestDrawAt(double deadline);
// Shows rows `top` to `top + rows - 1` of the `width` x `height` RGBA bytes on the canvas (the
// rest are as last shown).
void presentRows(const uint8_t* rgba, int width, int height, int top, int rows);
// The canvas's place in the page's client coordinates: left, top, width, height.
void canvasRect(double rect[4]);
void setPointerHidden(bool hidden);
// Starts the page's sound output (allowed only while a key press or a click is being handled);
// returns the sample rate, 0 when the page has no sound.
int startAudio();
void pushSamples(const int16_t* samples, size_t count);
// The speaker has gone quiet: the page's output is suspended a little later, unless it sounds
// again first (wakeAudio), so that the browser's audio thread sleeps through the silence.
void restAudio();
void wakeAudio();
// The line under the picture; `touchText` is shown instead while the on-screen keys are (the
// page is played by touch), when it is given.
void setHint(const char* text, const char* touchText = nullptr);
// The page's own set-up: canvas size, context menu, maze drops.
void installPage();

}  // namespace host::web
