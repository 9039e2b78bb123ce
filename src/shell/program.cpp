// A temporary test screen of the display and device operations, until the game's own start-up,
// title and play screens replace it: a text page, then on a key a graphics page that slides in;
// every key sounds a tone, ESC ends.
#include "shell/program.h"

#include "devices/keyboard.h"
#include "devices/sound.h"
#include "display/blit.h"
#include "display/board_view.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "pc/frame_clock.h"
#include "pc/state_report.h"
#include "rules/board.h"

namespace {

constexpr int16_t kEsc = 27;
const char* screenName = "notice";

void reportScreen(pc::StateWriter& out) { out.field("screen", std::string(screenName)); }

int16_t waitForKey() {
  for (;;) {
    const int16_t key = pollKey();
    if (key != 0) return key;
  }
}

void showTextPage() {
  screenName = "notice";
  colourTextRows(0x07, 0);
  colourTextRows(0x0E, 2);
  colourTextRows(0x0F, 4);
  colourTextRows(0x02, 6);
  setCursor(30, 2);
  putString("D O D E V O Z");
  setCursor(20, 4);
  putString("Display and device test screen\n");
  setCursor(20, 6);
  putString("press a key");
}

void showGraphicsPage() {
  screenName = "title";
  gameState.videoType = VGA;
  pc::installAdapter(pc::AdapterKind::Vga);
  setLayout(0);
  enterGraphicsMode();
  beginScreen();
  for (int16_t col = 1; col <= 40; ++col) {
    drawCell(col, 1, WALL);
    drawCell(col, 25, WALL);
  }
  for (int16_t row = 2; row <= 24; ++row) {
    drawCell(1, row, WALL);
    drawCell(40, row, WALL);
  }
  drawGlyphText("DODEVOZ", 17, 4);
  const int16_t objects[] = {BALL, NEGATOR, BONUS, DOUBLER, REGENERATOR, GELIGNITE, STAR};
  int16_t col = 17;
  for (int16_t code : objects) drawCell(col++, 7, code);
  fillRect(30, 150, 20, 2, 0xFF, 0x0001);
  fillRect(30, 200, 20, 2, 0xFF, 0x0000);
  setTextColour(14);
  setCursor(26, 17);
  putString("Each key sounds a tone.");
  setTextColour(15);
  setCursor(30, 19);
  putString("ESC ends.");
  revealScreen();
}

}  // namespace

void runDodevoz() {
  pc::setGameStateReporter(reportScreen);
  probeRetrace();
  showTextPage();
  int16_t key = waitForKey();
  if (key == kEsc) return;
  showGraphicsPage();
  for (;;) {
    playTone(static_cast<int16_t>(200 + 8 * key), 1);
    key = waitForKey();
    if (key == kEsc) break;
    setTextColour(10);
    setCursor(30, 21);
    putString("Key code: ");
    setCursor(40, 21);
    putString("    ");
    setCursor(40, 21);
    putNumber(key);
  }
  setVideoMode(3);
}
