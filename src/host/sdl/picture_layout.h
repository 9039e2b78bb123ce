// Where the emulated picture goes in the window, and back from the window to the emulated screen.
//
// A PC monitor of the time showed every mode on the same 4:3 tube: 640 x 350 and 640 x 200 (and
// the 640 x 400 of text mode) were stretched vertically. The window keeps that picture, as large
// as fits, centred, with black borders. To stay crisp at any size the picture is first scaled up
// by whole factors without blending, and only the last step to the window size is smooth.
// With integer scaling both factors are whole and there is no smooth step at all.
#pragma once
#include <cstdint>

namespace host::sdl {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct PictureLayout {
  Rect picture;         // in the window's drawing pixels
  int prescaleX = 1;    // whole factors of the nearest-neighbour step
  int prescaleY = 1;
  bool smooth = true;   // a linear last step from the prescaled picture to `picture`
};

// The layout of a frame of frameWidth x frameHeight in an output of outputWidth x outputHeight.
PictureLayout layoutPicture(int outputWidth, int outputHeight, int frameWidth, int frameHeight,
                            bool integerScale);

// The window's initial size: `scale` x (640 x 480) when scale > 0, else the largest whole
// multiple of 640 x 480 that fits the usable desktop (leaving room for the title bar), at least 1;
// taller by `roomBelow` pixels when it is given (room for text beside the picture), which the
// multiple chosen for the desktop leaves too.
void initialWindowSize(int scale, int desktopWidth, int desktopHeight, int& width, int& height,
                       int roomBelow = 0);

// A point of the output (in drawing pixels) as a position on the emulated screen of
// screenWidth x screenHeight, clamped to the screen as a mouse driver keeps its pointer.
void outputToScreen(const Rect& picture, int screenWidth, int screenHeight, double outputX,
                    double outputY, int& screenX, int& screenY);

}  // namespace host::sdl
