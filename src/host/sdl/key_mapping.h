// How the host's keyboard becomes the PC's key codes.
//
// Printable characters come from the host's text input, so that every keyboard layout types what
// its keys show; key presses give only the keys without a printable character: Enter, ESC,
// Backspace, Tab, Ctrl+letter, the function keys, the cursor keys and the keypad with NumLock off.
// A key is therefore delivered once, by one of the two ways. F11, F12, Alt+Enter and Print Screen
// belong to the host and never reach the game (the old DOS keyboard service drops F11 and F12).
//
// This header names keys in its own terms so that the mapping can be tested without a window.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host::sdl {

// A key by its place on the keyboard. `Letter` is a key whose layout gives it a letter a..z.
enum class Key : uint8_t {
  Other,
  Letter,
  Escape,
  Enter,
  KeypadEnter,
  Backspace,
  Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod,
  PrintScreen,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;      // either Alt key
  bool numLock = false;
};

enum class KeyAction : uint8_t {
  None,              // nothing for the game (its character, if any, comes as text)
  Character,         // the character code `code`
  Extended,          // 0 and then the scan code `code`
  ToggleFullscreen,  // F11, Alt+Enter
  Screenshot,        // F12
  PrintScreen,       // the BIOS print-screen service
};

struct KeyResult {
  KeyAction action = KeyAction::None;
  uint8_t code = 0;
};

// A key going down (or repeating). `letter` is the key's letter 'a'..'z' when `key` is Letter.
KeyResult mapKeyDown(Key key, char letter, Modifiers modifiers);

// The character codes (code page 437) of one text-input event in UTF-8: at most `capacity` of
// them go into `codes`; returns how many. Characters code page 437 lacks and control characters
// are left out. With the left Alt key held the text is the by-product of an Alt+key combination
// and is dropped; text typed with the right Alt (AltGr on most layouts) is kept.
size_t textToCodes(const char* utf8, bool leftAltHeld, uint8_t* codes, size_t capacity);

}  // namespace host::sdl
