// The PC's key codes, as the keyboard buffer holds them and pollKey (devices/keyboard.h) returns
// them: a key with a character as its character code, and a key without one as 0 followed by its
// scan code, so that F1..F10 read as ";".."D". The hosts turn their own keys into these.
#pragma once
#include <cstdint>

// Character codes.
constexpr int16_t kCtrlC = 3;
constexpr int16_t kCtrlF = 6;
constexpr int16_t kBackspace = 8;
constexpr int16_t kTab = 9;
constexpr int16_t kCtrlEnter = 10;
constexpr int16_t kEnter = 13;
constexpr int16_t kEscape = 27;
constexpr int16_t kSpace = 32;
constexpr int16_t kCtrlBackspace = 127;
// Ctrl with the letter a..z is the letter's control code 1..26.
constexpr int16_t kCtrlA = 1;

// Scan codes, after a 0. F1..F10 follow on from each of kF1, kShiftF1, kCtrlF1 and kAltF1. The
// old keyboard service has no codes for Ctrl with Up, Down, Insert or Delete.
constexpr int16_t kShiftTab = 15;
constexpr int16_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68;
constexpr int16_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                  kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
constexpr int16_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
constexpr int16_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPageDown = 118,
                  kCtrlHome = 119, kCtrlPageUp = 132;
