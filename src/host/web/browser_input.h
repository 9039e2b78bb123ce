// Keyboard and mouse from the page (emscripten/html5.h events) into the emulated PC.
//
// Keys go to the web host as they are pressed (it puts them into the keyboard buffer at the end of
// the machine's present wait, and into the play log), mapped by browser_keys.h; the page keeps
// the keys the game does not take (F11, F12 and the browser's own shortcuts). The mouse is read on
// the canvas and handed to the mouse driver in pixels of the current mode; a press starts on the
// canvas, the release and moves are followed over the whole page, and the canvas shows no context
// menu, so the right button can be held for the game's menu. A press is shown to the game for
// 40 ms at least, however quick the click.
//
// On a touch screen the page's touch handling (touch_input.js) makes the first finger a mouse
// and hands it over here as the pointer's place and buttons, as the mouse events do.
#pragma once

#include "host/web/player_input.h"

namespace host::web {

// `host` takes the keys and the mouse and gives the machine time of presses; `userGesture` is
// told of every key and click.
void installBrowserInput(PlayerInput& host, void (*userGesture)());
// Called as each frame begins: when the mode changed the driver's screen (640 x 350 or
// 640 x 200) the pointer's place is mapped again, and a button released after a short press is
// let go once it has been shown held long enough for the game to see it.
void followMouse();
// When followMouse next lets go of such a button (machine time), or never (~0).
pc::Nanos nextMouseChange();
// The first finger on the picture as the mouse: the pointer at the page's client coordinates
// `clientX`, `clientY`, with `buttons` (bit 0 left, bit 1 right).
void followTouch(double clientX, double clientY, unsigned buttons);
// A finger was lifted: as a key press or a click, the moment a page may start its sound.
void touchGesture();

}  // namespace host::web
