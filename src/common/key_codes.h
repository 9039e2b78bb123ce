// The key codes pollKey returns (devices/keyboard.h): a character as its code, Ctrl with a letter
// as the letter's control code, and a function key by its scan code after a 0, so that F1..F10
// read as ";".."D".
#pragma once
#include <cstdint>

constexpr int16_t kCtrlC = 3;
constexpr int16_t kCtrlF = 6;
constexpr int16_t kBackspace = 8;
constexpr int16_t kEnter = 13;
constexpr int16_t kEscape = 27;
constexpr int16_t kSpace = 32;
constexpr int16_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68;
