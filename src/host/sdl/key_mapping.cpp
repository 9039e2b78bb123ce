#include "host/sdl/key_mapping.h"

#include "pc/host_api.h"

namespace host::sdl {
namespace {

KeyResult character(uint8_t code) { return {KeyAction::Character, code}; }
KeyResult extended(uint8_t scanCode) { return {KeyAction::Extended, scanCode}; }
KeyResult nothing() { return {}; }

// The grey cursor block and the keypad's second functions: scan code alone and with Ctrl. The old
// keyboard service has no Ctrl codes for Up, Down, Insert and Delete (0: nothing).
struct CursorKey {
  Key key;
  Key keypadKey;
  uint8_t scanCode;
  uint8_t ctrlScanCode;
};
constexpr CursorKey kCursorKeys[] = {
    {Key::Home, Key::Keypad7, pc::scan::Home, 119},
    {Key::Up, Key::Keypad8, pc::scan::Up, 0},
    {Key::PageUp, Key::Keypad9, pc::scan::PageUp, 132},
    {Key::Left, Key::Keypad4, pc::scan::Left, 115},
    {Key::Right, Key::Keypad6, pc::scan::Right, 116},
    {Key::End, Key::Keypad1, pc::scan::End, 117},
    {Key::Down, Key::Keypad2, pc::scan::Down, 0},
    {Key::PageDown, Key::Keypad3, pc::scan::PageDown, 118},
    {Key::Insert, Key::Keypad0, pc::scan::Insert, 0},
    {Key::Delete, Key::KeypadPeriod, pc::scan::Delete, 0},
};

KeyResult cursorKey(const CursorKey& k, Modifiers m) {
  if (m.alt) return nothing();
  if (m.ctrl) return k.ctrlScanCode ? extended(k.ctrlScanCode) : nothing();
  return extended(k.scanCode);
}

bool isKeypadDigitOrPeriod(Key key) {
  return (key >= Key::Keypad0 && key <= Key::Keypad9) || key == Key::KeypadPeriod;
}

// Decodes one UTF-8 sequence at `s`; returns its length (1 for a stray byte, giving U+FFFD).
size_t decodeUtf8(const unsigned char* s, char32_t& codePoint) {
  const unsigned char b = s[0];
  size_t length;
  char32_t value;
  if (b < 0x80) {
    codePoint = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    length = 2;
    value = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    value = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4;
    value = b & 0x07;
  } else {
    codePoint = 0xFFFD;
    return 1;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) {  // cut short (this also stops at the terminating 0)
      codePoint = 0xFFFD;
      return i;
    }
    value = (value << 6) | (s[i] & 0x3F);
  }
  codePoint = value;
  return length;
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
      return character(m.ctrl ? 10 : 13);
    case Key::Escape:
      return character(27);
    case Key::Backspace:
      if (m.alt) return nothing();
      return character(m.ctrl ? 127 : 8);
    case Key::Tab:
      if (m.alt || m.ctrl) return nothing();
      return m.shift ? extended(15) : character(9);
    case Key::Letter:
      // Ctrl+letter is a control character. Ctrl together with Alt is AltGr on some systems,
      // whose character comes as text.
      if (m.ctrl && !m.alt && letter >= 'a' && letter <= 'z') {
        return character(static_cast<uint8_t>(letter - 'a' + 1));
      }
      return nothing();
    default:
      break;
  }
  if (key >= Key::F1 && key <= Key::F10) {
    const auto index = static_cast<uint8_t>(static_cast<int>(key) - static_cast<int>(Key::F1));
    if (m.alt) return extended(static_cast<uint8_t>(pc::scan::AltF1 + index));
    if (m.ctrl) return extended(static_cast<uint8_t>(pc::scan::CtrlF1 + index));
    if (m.shift) return extended(static_cast<uint8_t>(pc::scan::ShiftF1 + index));
    return extended(static_cast<uint8_t>(pc::scan::F1 + index));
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
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s != 0 && count < capacity) {
    char32_t codePoint;
    s += decodeUtf8(s, codePoint);
    if (codePoint < 0x20 || codePoint == 0x7F) continue;  // control keys come as key presses
    const int code = pc::unicodeToCp437(codePoint);
    if (code > 0) codes[count++] = static_cast<uint8_t>(code);
  }
  return count;
}

}  // namespace host::sdl
