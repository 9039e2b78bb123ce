#include "host/sdl/key_mapping.h"

#include <string_view>

#include "pc/host_api.h"

namespace host::sdl {
namespace {

KeyResult character(uint8_t code) { return {KeyAction::Character, code}; }
KeyResult extended(uint8_t scanCode) { return {KeyAction::Extended, scanCode}; }
KeyResult nothing() { return {}; }

// The grey cursor block and the keypad's second functions: scan code alone and with Ctrl (0:
// nothing).
struct CursorKey {
  Key key;
  Key keypadKey;
  uint8_t scanCode;
  uint8_t ctrlScanCode;
};
constexpr CursorKey kCursorKeys[] = {
    {Key::Home, Key::Keypad7, kHome, kCtrlHome},
    {Key::Up, Key::Keypad8, kUp, 0},
    {Key::PageUp, Key::Keypad9, kPageUp, kCtrlPageUp},
    {Key::Left, Key::Keypad4, kLeft, kCtrlLeft},
    {Key::Right, Key::Keypad6, kRight, kCtrlRight},
    {Key::End, Key::Keypad1, kEnd, kCtrlEnd},
    {Key::Down, Key::Keypad2, kDown, 0},
    {Key::PageDown, Key::Keypad3, kPageDown, kCtrlPageDown},
    {Key::Insert, Key::Keypad0, kInsert, 0},
    {Key::Delete, Key::KeypadPeriod, kDelete, 0},
};

KeyResult cursorKey(const CursorKey& k, Modifiers m) {
  if (m.alt) return nothing();
  if (m.ctrl) return k.ctrlScanCode ? extended(k.ctrlScanCode) : nothing();
  return extended(k.scanCode);
}

bool isKeypadDigitOrPeriod(Key key) {
  return (key >= Key::Keypad0 && key <= Key::Keypad9) || key == Key::KeypadPeriod;
}

}  // namespace

KeyResult mapKeyDown(Key key, char letter, Modifiers m) {
  switch (key) {
    case Key::F11:
      return {KeyAction::ToggleFullscreen, 0};
    case Key::F12:
      return {KeyAction::Screenshot, 0};
    case Key::PrintScreen:
      return {KeyAction::PrintScreen, 0};
    case Key::Enter:
    case Key::KeypadEnter:
      if (m.alt) return {KeyAction::ToggleFullscreen, 0};
      return character(m.ctrl ? kCtrlEnter : kEnter);
    case Key::Escape:
      return character(kEscape);
    case Key::Backspace:
      if (m.alt) return nothing();
      return character(m.ctrl ? kCtrlBackspace : kBackspace);
    case Key::Tab:
      if (m.alt || m.ctrl) return nothing();
      return m.shift ? extended(kShiftTab) : character(kTab);
    case Key::Letter:
      // Ctrl+letter is a control character. Ctrl together with Alt is AltGr on some systems,
      // whose character comes as text.
      if (m.ctrl && !m.alt && letter >= 'a' && letter <= 'z') {
        return character(static_cast<uint8_t>(kCtrlA + (letter - 'a')));
      }
      return nothing();
    default:
      break;
  }
  if (key >= Key::F1 && key <= Key::F10) {
    const auto index = static_cast<uint8_t>(static_cast<int>(key) - static_cast<int>(Key::F1));
    if (m.alt) return extended(static_cast<uint8_t>(kAltF1 + index));
    if (m.ctrl) return extended(static_cast<uint8_t>(kCtrlF1 + index));
    if (m.shift) return extended(static_cast<uint8_t>(kShiftF1 + index));
    return extended(static_cast<uint8_t>(kF1 + index));
  }
  if (isKeypadDigitOrPeriod(key)) {
    // With NumLock on the keypad types digits (they come as text); Shift swaps the two roles,
    // as on the PC.
    if (m.numLock != m.shift) return nothing();
    for (const CursorKey& k : kCursorKeys) {
      if (k.keypadKey == key) return cursorKey(k, Modifiers{false, m.ctrl, m.alt, false});
    }
    return nothing();  // keypad 5 has no second function
  }
  for (const CursorKey& k : kCursorKeys) {
    if (k.key == key) return cursorKey(k, m);
  }
  return nothing();
}

size_t textToCodes(const char* utf8, bool leftAltHeld, uint8_t* codes, size_t capacity) {
  if (leftAltHeld || utf8 == nullptr) return 0;
  size_t count = 0;
  const std::string_view text(utf8);
  for (size_t i = 0; i < text.size() && count < capacity;) {
    char32_t codePoint = 0;
    const size_t length = pc::decodeUtf8(text, i, codePoint);
    i += length > 0 ? length : 1;  // a byte that is not UTF-8 types nothing
    // Control keys come as key presses.
    if (length == 0 || codePoint < 0x20 || codePoint == 0x7F) continue;
    const int code = pc::unicodeToCp437(codePoint);
    if (code > 0) codes[count++] = static_cast<uint8_t>(code);
  }
  return count;
}

}  // namespace host::sdl
