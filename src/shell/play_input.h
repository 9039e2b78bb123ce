// What the play loop and edit mode share: the key being handled and the edit cursor's cell.
#pragma once
#include <cstdint>

// The key being handled (a mouse pick or a menu item puts its key code here too); after
// playGame returns, 3 when Ctrl-C ended the game.
extern int16_t lastKey;
// Position of lastKey in the accepted-key string, -1 when not accepted, 100 after a mouse pick
// of a letter or a chosen menu item.
extern int16_t keyIndex;
// The edit cursor's cell.
extern int16_t editCol;
extern int16_t editRow;
