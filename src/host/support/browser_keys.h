// How a browser key event becomes the PC's key codes.
//
// A browser gives one event per key press with two names: `key`, what the key types on the
// player's layout ("a", "é", " ", or a name such as "Enter" or "ArrowUp"), and `code`, where the
// key sits on the keyboard ("KeyA", "F7", "Numpad8"). Characters come from `key`, so every layout
// types what its keys show; Enter, ESC, Backspace, Tab, the function keys and the cursor keys come
// from `code`. The keypad follows NumLock through `key`: with NumLock on it types digits, with it
// off its keys are cursor keys.
//
// A key the game does not take is left to the browser: F11 and F12 (the old DOS keyboard service
// drops them anyway), every combination with the Meta key, Alt with a character (Alt+letter has
// no character on the PC), and Ctrl with anything but a letter, Enter or Backspace (so Ctrl and +
// still zooms the page). A key the game takes never does anything in the page: Space and the
// arrows do not scroll it, F5 does not reload it.
//
// The mapping is plain C++ with no browser calls, so that it reads as a table; the web page maps
// its own keys with it, and the window host the keys of the guest pages of a shared game.
#pragma once
#include <cstdint>

namespace host {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

struct KeyCodes {
  bool taken = false;     // false: the browser keeps the key (its default action runs)
  bool extended = false;  // true: 0 and then the scan code `code`
  uint8_t code = 0;       // the character code, or the scan code; with `taken` and code 0, nothing
};

// `key` and `code` are the event's KeyboardEvent.key and KeyboardEvent.code in UTF-8.
KeyCodes mapBrowserKey(const char* key, const char* code, KeyModifiers modifiers);

}  // namespace host
