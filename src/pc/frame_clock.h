// The display's frame clock and the machine's sense of time passing.
//
// Frames begin at fixed intervals of machine time: 70 Hz on VGA, 60 Hz on EGA and CGA, frame k at
// exactly k / rate seconds after the last adapter change or reset. The input status register
// (3DAh) shows bit 3 set during the vertical retrace, the first 0.5 ms of each frame. Because the
// game busy-waits on that bit, a read of 3DAh that directly follows another (nothing else let time
// pass in between) and would see the same bit again lets machine time run on to the bit's next
// change instead: a wait for the retrace costs two or three reads and no spinning, and ends
// exactly at a frame start. When the retrace is not available (the host runs unpaced) the bit is
// always 0 and every read costs idleBriefly().
#pragma once
#include <cstdint>

#include "common/video_type.h"
#include "pc/machine.h"

namespace pc {

// Which adapter the machine has (CGA, EGA or VGA); it sets the frame rate. The game calls it once
// the player has named the adapter. Until then the machine runs at the VGA's 70 Hz.
void installAdapter(int16_t videoType);
int16_t installedAdapter();

// false: the retrace bit never changes (the host runs unpaced).
void setRetraceAvailable(bool available);

Nanos framePeriod();
// When the next display frame begins (machine time): a host that waits in real time wakes
// precisely there, since the game samples the retrace bit in the frame's first moments.
Nanos nextFrameStart();
// When display frame `frameNumber` (counted as framesBegun counts) begins, for the frame running
// now and those after it, as long as the adapter stays as it is.
Nanos frameStartOf(uint64_t frameNumber);
// Display frames begun since power-on.
uint64_t framesBegun();
// The display frame (counted as framesBegun counts) that runs at machine time `t`, from the frame
// running now on, as long as the adapter stays as it is: what a host that lets the machine sleep
// through a wait shows meanwhile.
uint64_t frameRunningAt(Nanos t);

// The one way machine time moves forward: asks the host to let time reach `until`, then notes
// every frame start passed on the way (counting it and telling the host).
void advanceTime(Nanos until);
// Lets a little time pass, 0.1 ms (the cost of one busy-wait read: a tick count read, a mouse
// read).
void idleBriefly();

// Input status register 1, bit 3 = vertical retrace (read through inPortByte(0x3DA)).
uint8_t readInputStatus();

// Power-on: VGA rate, frame count 0, frame 0 beginning now. Whether the retrace is available is
// the host's setting and stays as it is.
void resetFrameClock();

}  // namespace pc
