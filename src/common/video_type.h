// The display adapters, numbered as the GameState's videoType holds them and as the emulated PC
// installs them.
#pragma once
#include <cstdint>

constexpr int16_t CGA = 0;
constexpr int16_t EGA = 1;
constexpr int16_t VGA = 2;
