// The display state and the text colour, with their values at power-on.
#include "display/display_state.h"

#include "common/board.h"
#include "display/ega_registers.h"

namespace {

// At power-on the display is in text mode and the small EGA glyphs are current.
constexpr DisplayState kDisplayAtStart = {kVideoSegmentCga, 14, 112, &egaSmallGlyphs};

}  // namespace

DisplayState display = kDisplayAtStart;
uint8_t textColour = 0;

void setTextColour(int16_t colour) {
  if (gameState.videoType == CGA) return;  // CGA graphics text is always white
  textColour = static_cast<uint8_t>(colour & 0x7F);
}

void resetDisplayState() {
  display = kDisplayAtStart;
  textColour = 0;
}
