// The end-of-game screen: the result banner over the finished maze, the two sweeps and the wait
// for SPACE.
#pragma once
#include <cstdint>

// 0 while the game goes on. At the end shows the banner with the result in the small layout's
// cell positions, sounds the sweep twice, waits for SPACE and returns 1.
int16_t checkGameOver();
