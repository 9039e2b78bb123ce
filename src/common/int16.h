// The game's 16-bit values: its arithmetic is done in int and the result stored in 16 bits, which
// wraps as the DOS game's 16-bit registers did. i16 is that step.
#pragma once
#include <concepts>
#include <cstdint>

template <std::integral T>
constexpr int16_t i16(T value) {
  return static_cast<int16_t>(value);
}
