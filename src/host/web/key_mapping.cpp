#include "host/web/key_mapping.h"

#include <cstring>

#include "pc/host_api.h"

namespace host::web {
namespace {

KeyCodes character(uint8_t code) { return {true, false, code}; }
KeyCodes extended(uint8_t scanCode) { return {true, true, scanCode}; }
KeyCodes swallowed() { return {true, false, 0}; }  // taken from the browser, nothing for the game
KeyCodes browsers() { return {}; }

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The grey cursor block, named by `code`, and the keypad's second functions, named by `key`:
// the scan code alone and with Ctrl. The old keyboard service has no Ctrl codes for Up, Down,
// Insert and Delete (0: nothing).
struct CursorKey {
  const char* name;
  uint8_t scanCode;
  uint8_t ctrlScanCode;
};
constexpr CursorKey kCursorKeys[] = {
    {"Home", pc::scan::Home, 119},         {"ArrowUp", pc::scan::Up, 0},
    {"PageUp", pc::scan::PageUp, 132},     {"ArrowLeft", pc::scan::Left, 115},
    {"ArrowRight", pc::scan::Right, 116},  {"End", pc::scan::End, 117},
    {"ArrowDown", pc::scan::Down, 0},      {"PageDown", pc::scan::PageDown, 118},
    {"Insert", pc::scan::Insert, 0},       {"Delete", pc::scan::Delete, 0},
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
  const auto* s = reinterpret_cast<const unsigned char*>(key);
  char32_t value;
  size_t length;
  if (s[0] == 0) return 0;
  if (s[0] < 0x80) {
    value = s[0];
    length = 1;
  } else if ((s[0] & 0xE0) == 0xC0) {
    value = s[0] & 0x1Fu;
    length = 2;
  } else if ((s[0] & 0xF0) == 0xE0) {
    value = s[0] & 0x0Fu;
    length = 3;
  } else if ((s[0] & 0xF8) == 0xF0) {
    value = s[0] & 0x07u;
    length = 4;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (s[i] & 0x3Fu);
  }
  return s[length] == 0 ? value : 0;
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
    if (m.alt) return extended(static_cast<uint8_t>(pc::scan::AltF1 + index));
    if (m.ctrl) return extended(static_cast<uint8_t>(pc::scan::CtrlF1 + index));
    if (m.shift) return extended(static_cast<uint8_t>(pc::scan::ShiftF1 + index));
    return extended(static_cast<uint8_t>(pc::scan::F1 + index));
  }
  if (same(code, "Escape")) return character(27);
  if (same(code, "Enter") || same(code, "NumpadEnter")) {
    if (m.alt) return browsers();
    return character(m.ctrl ? 10 : 13);
  }
  if (same(code, "Backspace")) {
    if (m.alt) return browsers();
    return character(m.ctrl ? 127 : 8);
  }
  if (same(code, "Tab")) {
    if (m.alt || m.ctrl) return browsers();
    return m.shift ? extended(15) : character(9);
  }
  // The grey block by its place; the keypad by what NumLock makes of it.
  const bool keypad = std::strncmp(code, "Numpad", 6) == 0;
  if (const CursorKey* k = findCursorKey(keypad ? key : code)) return cursorKey(*k, m);

  const char32_t typed = singleCharacter(key);
  if (typed == 0) return browsers();  // a modifier, a dead key, a key of its own (Clear, Pause)
  if (m.ctrl && !m.alt) {
    if (const char letter = ctrlLetter(typed, code)) {
      return character(static_cast<uint8_t>(letter - 'a' + 1));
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

}  // namespace host::web
