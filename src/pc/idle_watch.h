// Whether the program is only waiting, and so how long a wait may run on unnoticed.
//
// A program waiting for the player goes round a loop that only looks at the machine: it polls the
// keyboard and finds it empty, reads the tick count, reads the mouse. Each such busy read costs a
// short idle wait (a millisecond, a tenth). Once the loop has come round to the same kind of read
// again with nothing else in between (no port written, no picture changed, no key typed or
// taken, no retrace bit read, no mouse moved or clicked), the next round would do the same, and so
// would every round after it until the player acts or the tick count moves: nothing the program can
// see changes before then. A real-time host may then let the wait run on to that moment, or to
// the player's next input, instead of waking a thousand times a second to be told the same.
//
// The tick count's move is kept exact: once it has moved, the program is given its next read
// before any wait runs on again. What the program cannot see is how many empty rounds it made;
// a loop that counted its own rounds to measure time would run slower, and the game has none
// (it times everything by the tick count and the retrace).
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace pc {

enum class BusyRead : uint8_t { keyboard = 1, tickCount = 2, mouse = 4 };

// Called by each busy read at its start, before its idle wait.
void noteBusyRead(BusyRead read);
// What a tick count read saw, after its wait: a count that moves on at machine time `movesAt`.
void noteTickCountSeen(Nanos movesAt);
// Anything else the program did to the machine, or that came into it from outside (a key, the
// mouse), which the next round of the loop may answer.
void noteMachineActivity();

// The machine's time moves on (advanceTime): only a wait asked for by a busy read may run on.
void idleWaitBegins();
void idleWaitEnds();

// Host side, during a wait: the machine time until which this wait may run on without the program
// seeing any difference, as long as no input arrives (the host ends it at the first one); 0 when
// it must end when asked. kWaitForInput: nothing but input can make a difference.
constexpr Nanos kWaitForInput = ~Nanos{0};
Nanos idleWaitEnd();

// Power-on: nothing seen yet.
void resetIdleWatch();

}  // namespace pc
