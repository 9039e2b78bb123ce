// The save command: the load command's prompt, then the maze file written by saveMaze.
#include "shell/save_command.h"

#include <cstdint>

#include "devices/keyboard.h"
#include "devices/sound.h"
#include "dialogs/line_input.h"
#include "dialogs/maze_save.h"
#include "display/text_output.h"
#include "shell/active_screen.h"

namespace {

constexpr int16_t kNameLength = 5;

// "Replace? (y/n)" at the cursor; the next key decides, and only "y" says yes. The answer is
// not echoed; the cursor goes to the start of the next row.
bool replaceConfirmed() {
  putString("Replace? (y/n)");
  activeScreen = Screen::replaceQuestion;
  int16_t key = 0;
  while (key == 0) key = pollKey();
  putString("\n");
  return key == 'y';
}

}  // namespace

void saveCommand() {
  char name[kNameLength + 1];
  setTextColour(3);
  panelRightClear("Save:", 17);
  panelRightClear("", 18);
  playBlip();
  setCursor(75, 18);
  activeScreen = Screen::lineInput;
  readLine(name, kNameLength);
  if (name[0] == '\0') return;
  if (mazeFileExists(name) && !replaceConfirmed()) return;
  saveMaze(name);  // "Saved." or "Save Error!" stays on screen
}
