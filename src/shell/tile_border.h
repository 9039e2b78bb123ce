// The frame of border tiles of the text screens (the title screen and the help pages).
#pragma once

// The frame of random border tiles around a text screen.
void drawTileBorder();
// One animation step: a mirrored pair of border tiles changes.
void borderStep();
// The whole frame area covered with random tiles of all four kinds.
void scatterTiles();
