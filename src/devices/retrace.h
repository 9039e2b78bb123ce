// The vertical-retrace clock: every animation frame and tone length is counted in retrace periods.
#pragma once
#include <cstdint>

// 1 while the vertical retrace can be polled; 0 makes every wait return at once.
extern int16_t retraceUsable;

// Keeps the retrace usable when its status bit changes within 2 to 3 clock ticks, else sets
// retraceUsable to 0.
void probeRetrace();
// Returns at the start of the next vertical retrace, even when called during one.
void waitRetrace();

// retraceUsable back to 1, its value at power-on.
void resetRetrace();
