/*
 * Translates an SDL key press into the host's own key and modifier values, keeping no state
 * between calls. A letter is recognised by its keycode before the scancode table is searched, so
 * the table needs no letter rows.
 */
#include "host/sdl/sdl_keys.h"

namespace host::sdl {
namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  Key key;
};

// Both Return scancodes give Enter, while the keypad's Enter stays distinct.
constexpr ScancodeKey kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},       {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_RETURN2, Key::Enter},       {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_F1, Key::F1},               {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},               {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},               {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},               {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},               {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},             {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_UP, Key::Up},               {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},           {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_HOME, Key::Home},           {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},       {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_INSERT, Key::Insert},       {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_KP_0, Key::Keypad0},        {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},        {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},        {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},        {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},        {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
};

}  // namespace

Key keyFromSdl(const SDL_Keysym& keysym, char& letter) {
  letter = 0;
  // Letters by the layout (Ctrl+A is the key that types "a"), everything else by position.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    // SDL's letter keycodes are their ASCII codes: SDLK_a is 97, which casts to 'a'. Shift leaves
    // the keycode alone, so Shift+A also gives 'a' and the case must come from the modifiers.
    letter = static_cast<char>(keysym.sym);
    return Key::Letter;
  }
  // The first match wins, so a second row for the same scancode would have no effect.
  for (const ScancodeKey& k : kKeys) {
    if (k.scancode == keysym.scancode) return k.key;
  }
  // Digits, space and punctuation of the main block end here, with `letter` still 0.
  return Key::Other;
}

Modifiers modifiersFromSdl(Uint16 mod) {
  Modifiers m;
  // Each mask but NumLock's joins the left and right keys: right Shift alone is 2, and 2 & 3 is
  // nonzero.
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = (mod & KMOD_ALT) != 0;
  m.numLock = (mod & KMOD_NUM) != 0;
  return m;
}

}  // namespace host::sdl
