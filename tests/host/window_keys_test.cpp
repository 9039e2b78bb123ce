// The window's keyboard: which host keys reach the game as which PC key codes, and which stay
// with the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sdl/key_mapping.h"

namespace host::sdl {
namespace {

// One key press and the result expected from mapKeyDown; the name serves only to identify the row
// in a failure message.
struct KeyCase {
  const char* name;
  Key key;
  // Lower case in the shifted rows too, as Shift is carried by mods alone; 0 in rows whose key is
  // not Key::Letter.
  char letter;
  Modifiers mods;
  KeyAction action;
  // The control character for Character rows and the scan code for Extended ones. Rows with
  // another action put 0 here, and it is not compared.
  int code;
};

// These initialisers go by position, in the order Shift, Ctrl, Alt, NumLock. Reordering the fields
// of Modifiers would still compile but change what the rows below press.
constexpr Modifiers kNone{};
constexpr Modifiers kShift{true, false, false, false};
constexpr Modifiers kCtrl{false, true, false, false};
constexpr Modifiers kAlt{false, false, true, false};
// AltGr can arrive as Ctrl and Alt together, so this pair must not be taken for plain Ctrl: Ctrl+A
// gives 1, but Ctrl+Alt with a letter must give no key code and leave the character to the text
// input.
constexpr Modifiers kCtrlAlt{false, true, true, false};
constexpr Modifiers kCtrlShift{true, true, false, false};
constexpr Modifiers kNumLock{false, false, false, true};
constexpr Modifiers kNumLockShift{true, false, false, true};

// The codes run in sequences that help when adding a row. Ctrl with a letter gives its place in
// the alphabet, so C is 3 and Z is 26. F1 to F10 start at 59 plain, 84 with Shift, 94 with Ctrl
// and 104 with Alt, so F7 is 59 + 6 = 65 and Ctrl+F2 is 94 + 1 = 95. Cursor keys have gaps: Left
// is 75 and Right 77.
const KeyCase kKeyCases[] = {
    // Keys with a control character.
    {"Enter", Key::Enter, 0, kNone, KeyAction::Character, 13},
    {"keypad Enter", Key::KeypadEnter, 0, kNone, KeyAction::Character, 13},
    {"Ctrl+Enter is line feed", Key::Enter, 0, kCtrl, KeyAction::Character, 10},
    {"ESC", Key::Escape, 0, kNone, KeyAction::Character, 27},
    {"Backspace", Key::Backspace, 0, kNone, KeyAction::Character, 8},
    {"Ctrl+Backspace", Key::Backspace, 0, kCtrl, KeyAction::Character, 127},
    {"Tab", Key::Tab, 0, kNone, KeyAction::Character, 9},
    {"Shift+Tab", Key::Tab, 0, kShift, KeyAction::Extended, 15},
    {"Ctrl+A", Key::Letter, 'a', kCtrl, KeyAction::Character, 1},
    {"Ctrl+C", Key::Letter, 'c', kCtrl, KeyAction::Character, 3},
    {"Ctrl+F", Key::Letter, 'f', kCtrl, KeyAction::Character, 6},
    {"Ctrl+Shift+Z", Key::Letter, 'z', kCtrlShift, KeyAction::Character, 26},
    // Letters type through the text input only, so they are never delivered twice.
    {"plain letter", Key::Letter, 'q', kNone, KeyAction::None, 0},
    {"shifted letter", Key::Letter, 'q', kShift, KeyAction::None, 0},
    {"Alt+letter", Key::Letter, 'x', kAlt, KeyAction::None, 0},
    {"Ctrl+Alt+letter (AltGr)", Key::Letter, 'q', kCtrlAlt, KeyAction::None, 0},
    {"other key", Key::Other, 0, kNone, KeyAction::None, 0},
    // Function keys and their shifted, Ctrl and Alt forms as scan codes.
    {"F1", Key::F1, 0, kNone, KeyAction::Extended, 59},
    {"F7", Key::F7, 0, kNone, KeyAction::Extended, 65},
    {"F10", Key::F10, 0, kNone, KeyAction::Extended, 68},
    {"Shift+F1", Key::F1, 0, kShift, KeyAction::Extended, 84},
    {"Shift+F10", Key::F10, 0, kShift, KeyAction::Extended, 93},
    {"Ctrl+F1", Key::F1, 0, kCtrl, KeyAction::Extended, 94},
    {"Ctrl+F10", Key::F10, 0, kCtrl, KeyAction::Extended, 103},
    {"Alt+F1", Key::F1, 0, kAlt, KeyAction::Extended, 104},
    {"Alt+F10", Key::F10, 0, kAlt, KeyAction::Extended, 113},
    {"Ctrl+Shift+F2 counts as Ctrl", Key::F2, 0, kCtrlShift, KeyAction::Extended, 95},
    // Cursor keys.
    {"Home", Key::Home, 0, kNone, KeyAction::Extended, 71},
    {"Up", Key::Up, 0, kNone, KeyAction::Extended, 72},
    {"PgUp", Key::PageUp, 0, kNone, KeyAction::Extended, 73},
    {"Left", Key::Left, 0, kNone, KeyAction::Extended, 75},
    {"Right", Key::Right, 0, kNone, KeyAction::Extended, 77},
    {"End", Key::End, 0, kNone, KeyAction::Extended, 79},
    {"Down", Key::Down, 0, kNone, KeyAction::Extended, 80},
    {"PgDn", Key::PageDown, 0, kNone, KeyAction::Extended, 81},
    {"Insert", Key::Insert, 0, kNone, KeyAction::Extended, 82},
    {"Delete", Key::Delete, 0, kNone, KeyAction::Extended, 83},
    {"Shift+Up", Key::Up, 0, kShift, KeyAction::Extended, 72},
    {"Ctrl+Left", Key::Left, 0, kCtrl, KeyAction::Extended, 115},
    {"Ctrl+PgUp", Key::PageUp, 0, kCtrl, KeyAction::Extended, 132},
    {"Ctrl+Up has no code", Key::Up, 0, kCtrl, KeyAction::None, 0},
    {"Alt+Down has no code", Key::Down, 0, kAlt, KeyAction::None, 0},
    // The keypad: cursor keys with NumLock off, digits (as text) with it on; Shift swaps.
    {"keypad 7, NumLock off", Key::Keypad7, 0, kNone, KeyAction::Extended, 71},
    {"keypad 8, NumLock off", Key::Keypad8, 0, kNone, KeyAction::Extended, 72},
    {"keypad 3, NumLock off", Key::Keypad3, 0, kNone, KeyAction::Extended, 81},
    {"keypad 0, NumLock off", Key::Keypad0, 0, kNone, KeyAction::Extended, 82},
    {"keypad period, NumLock off", Key::KeypadPeriod, 0, kNone, KeyAction::Extended, 83},
    {"keypad 5, NumLock off", Key::Keypad5, 0, kNone, KeyAction::None, 0},
    {"keypad 8, NumLock on", Key::Keypad8, 0, kNumLock, KeyAction::None, 0},
    {"keypad 8, NumLock on, Shift", Key::Keypad8, 0, kNumLockShift, KeyAction::Extended, 72},
    {"keypad 8, NumLock off, Shift", Key::Keypad8, 0, kShift, KeyAction::None, 0},
    // The host's own keys never reach the game.
    {"F11", Key::F11, 0, kNone, KeyAction::ToggleFullscreen, 0},
    {"Shift+F11", Key::F11, 0, kShift, KeyAction::ToggleFullscreen, 0},
    {"Alt+Enter", Key::Enter, 0, kAlt, KeyAction::ToggleFullscreen, 0},
    {"Alt+keypad Enter", Key::KeypadEnter, 0, kAlt, KeyAction::ToggleFullscreen, 0},
    {"F12", Key::F12, 0, kNone, KeyAction::Screenshot, 0},
    {"Ctrl+F12", Key::F12, 0, kCtrl, KeyAction::Screenshot, 0},
    {"Print Screen", Key::PrintScreen, 0, kNone, KeyAction::PrintScreen, 0},
};

// Runs the whole table through mapKeyDown, going on after a mismatch so that one run reports every
// wrong row.
TEST(WindowKeys, KeyDownGivesThePcKeyCodes) {
  for (const KeyCase& c : kKeyCases) {
    const KeyResult r = mapKeyDown(c.key, c.letter, c.mods);
    // Compared as ints so that a failure prints readable numbers for the enum values.
    EXPECT_EQ(static_cast<int>(r.action), static_cast<int>(c.action)) << c.name;
    if (c.action == KeyAction::Character || c.action == KeyAction::Extended) {
      EXPECT_EQ(r.code, c.code) << c.name;
    }
  }
}

// Runs textToCodes and returns just the codes it reports as written, widened to int so that they
// compare with plain number lists and print as numbers. Capacity must not exceed the 64 bytes of
// the local buffer.
std::vector<int> codesOf(const char* utf8, bool leftAlt = false, size_t capacity = 32) {
  uint8_t codes[64] = {};
  const size_t n = textToCodes(utf8, leftAlt, codes, capacity);
  // The count returned sets the length, so dropped characters leave no zeros behind: text with
  // nothing to type gives an empty vector.
  return std::vector<int>(codes, codes + n);
}

// Checks decoding and translation together: the bytes C3 A9 are U+00E9, which code page 437 has at
// 130. Input that is unmapped or malformed yields no code and must not disturb its neighbours, so
// a stray 80 before z leaves just 122.
TEST(WindowKeys, TextBecomesCodePage437) {
  struct TextCase {
    const char* name;
    const char* utf8;
    std::vector<int> codes;
  };
  // A hex escape takes in every hex digit after it, so the letters placed straight after one here
  // are y and z. A letter from a to f there would become part of the escape; split the literal in
  // two for such a case.
  const TextCase cases[] = {
      {"one letter", "a", {97}},
      {"space", " ", {32}},
      {"several characters in one event", "Ab1;", {65, 98, 49, 59}},
      {"accented letters", "\xC3\xA9\xC3\xBC", {130, 129}},        // é ü
      {"pound and beta", "\xC2\xA3\xC3\x9F", {156, 225}},           // £ ß
      {"box drawing", "\xE2\x95\x90", {205}},                       // ═
      {"no such character in the code page", "\xE2\x82\xAC", {}},   // €
      {"a four-byte character is skipped whole", "x\xF0\x9F\x98\x80y", {120, 121}},
      {"stray continuation byte", "\x80z", {122}},
      {"sequence cut short by the end", "q\xC3", {113}},
      {"control characters come as key presses", "\t\r\x7F", {}},
      {"empty", "", {}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(codesOf(c.utf8), c.codes) << c.name;
}

// The same letter without left Alt would give 120, so the empty result comes from the flag and not
// from the character.
TEST(WindowKeys, TextOfLeftAltCombinationsIsDropped) {
  EXPECT_EQ(codesOf("x", /*leftAlt=*/true), std::vector<int>{});
  // Right Alt is AltGr on most layouts: its characters are typed.
  EXPECT_EQ(codesOf("@", /*leftAlt=*/false), std::vector<int>{64});
}

// Six characters offered to a capacity of 3 must give the first three codes, 97, 98 and 99, and a
// count of 3 rather than 6. The local buffer has space for all six, so the limit at work is the
// capacity argument.
TEST(WindowKeys, TextStopsAtTheRoomGiven) {
  EXPECT_EQ(codesOf("abcdef", false, 3), (std::vector<int>{97, 98, 99}));
}

}  // namespace
}  // namespace host::sdl
