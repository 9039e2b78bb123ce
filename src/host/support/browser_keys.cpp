#include "host/support/browser_keys.h"

#include <cstring>
#include <string_view>

#include "pc/host_api.h"

namespace host {
namespace {

KeyCodes character(uint8_t code) { return {true, false, code}; }
KeyCodes extended(uint8_t scanCode) { return {true, true, scanCode}; }
KeyCodes swallowed() { return {true, false, 0}; }  // taken from the browser, nothing for the game
KeyCodes browsers() { return {}; }

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The grey cursor block, named by `code`, and the keypad's second functions, named by `key`:
// the scan code alone and with Ctrl (0: nothing).
struct CursorKey {
  const char* name;
  uint8_t scanCode;
  uint8_t ctrlScanCode;
};
constexpr CursorKey kCursorKeys[] = {
    {"Home", kHome, kCtrlHome},
    {"ArrowUp", kUp, 0},
    {"PageUp", kPageUp, kCtrlPageUp},
    {"ArrowLeft", kLeft, kCtrlLeft},
    {"ArrowRight", kRight, kCtrlRight},
    {"End", kEnd, kCtrlEnd},
    {"ArrowDown", kDown, 0},
    {"PageDown", kPageDown, kCtrlPageDown},
    {"Insert", kInsert, 0},
    {"Delete", kDelete, 0},
};

const CursorKey* findCursorKey(const char* name) {
  for (const CursorKey& k : kCursorKeys) {
    if (same(k.name, name)) return &k;
  }
  return nullptr;
}

KeyCodes cursorKey(const CursorKey& k, KeyModifiers m) {
  // Alt with a cursor key has no code; taken all the same, as Alt+Left would leave the page.
  if (m.alt) return swallowed();
  if (m.ctrl) return k.ctrlScanCode ? extended(k.ctrlScanCode) : swallowed();
  return extended(k.scanCode);
}

// F1..F10 as 1..10, or 0 for any other code.
int functionKeyNumber(const char* code) {
  if (code[0] != 'F' || code[1] < '1' || code[1] > '9') return 0;
  if (code[2] == '\0') return code[1] - '0';
  if (code[1] == '1' && code[2] == '0' && code[3] == '\0') return 10;
  return 0;
}

// The one code point of a `key` that names a character; 0 when it is a key name ("Enter",
// "Shift", "Dead") or empty.
char32_t singleCharacter(const char* key) {
  const std::string_view text(key);
  char32_t codePoint = 0;
  const size_t length = text.empty() ? 0 : pc::decodeUtf8(text, 0, codePoint);
  return length > 0 && length == text.size() ? codePoint : 0;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The letter a..z that Ctrl combines with: the layout's letter, or, on a layout whose letters are
// not Latin, the letter printed at that place of a US keyboard ("KeyA").
char ctrlLetter(char32_t typed, const char* code) {
  if (isAsciiLetter(typed)) return static_cast<char>(typed | 0x20);
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') {
    return static_cast<char>(code[3] - 'A' + 'a');
  }
  return 0;
}

}  // namespace

KeyCodes mapBrowserKey(const char* key, const char* code, KeyModifiers m) {
  if (key == nullptr || code == nullptr || m.meta) return browsers();

  if (const int f = functionKeyNumber(code)) {
    const auto index = static_cast<uint8_t>(f - 1);
    if (m.alt) return extended(static_cast<uint8_t>(kAltF1 + index));
    if (m.ctrl) return extended(static_cast<uint8_t>(kCtrlF1 + index));
    if (m.shift) return extended(static_cast<uint8_t>(kShiftF1 + index));
    return extended(static_cast<uint8_t>(kF1 + index));
  }
  if (same(code, "Escape")) return character(kEscape);
  if (same(code, "Enter") || same(code, "NumpadEnter")) {
    if (m.alt) return browsers();
    return character(m.ctrl ? kCtrlEnter : kEnter);
  }
  if (same(code, "Backspace")) {
    if (m.alt) return browsers();
    return character(m.ctrl ? kCtrlBackspace : kBackspace);
  }
  if (same(code, "Tab")) {
    if (m.alt || m.ctrl) return browsers();
    return m.shift ? extended(kShiftTab) : character(kTab);
  }
  // The grey block by its place; the keypad by what NumLock makes of it.
  const bool keypad = std::strncmp(code, "Numpad", 6) == 0;
  if (const CursorKey* k = findCursorKey(keypad ? key : code)) return cursorKey(*k, m);

  const char32_t typed = singleCharacter(key);
  if (typed == 0) return browsers();  // a modifier, a dead key, a key of its own (Clear, Pause)
  if (m.ctrl && !m.alt) {
    if (const char letter = ctrlLetter(typed, code)) {
      return character(static_cast<uint8_t>(kCtrlA + (letter - 'a')));
    }
    return browsers();
  }
  if (m.alt && !m.ctrl) return browsers();
  // Ctrl and Alt together are AltGr on some systems: its character stands, but not a plain letter.
  if (m.ctrl && m.alt && isAsciiLetter(typed)) return browsers();
  if (typed < 0x20 || typed == 0x7F) return browsers();
  const int cp437 = pc::unicodeToCp437(typed);
  return cp437 > 0 ? character(static_cast<uint8_t>(cp437)) : swallowed();
}

}  // namespace host
