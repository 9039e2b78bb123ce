// The play loop: the turn cycle (side panel, end-of-game test, prompt, input poll) and the
// dispatch of every play command, mouse picks and the pop-up menu included.
#include "shell/play_loop.h"

#include "ai/computer_move.h"
#include "common/board.h"
#include "common/int16.h"
#include "common/key_codes.h"
#include "devices/clock.h"
#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "devices/sound.h"
#include "dialogs/line_input.h"
#include "dialogs/maze_file.h"
#include "dialogs/popup_menu.h"
#include "display/board_view.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "rules/maze_generator.h"
#include "rules/moves.h"
#include "shell/active_screen.h"
#include "shell/edit_mode.h"
#include "shell/end_of_game_screen.h"
#include "shell/help_pages.h"
#include "shell/highlight_letter.h"
#include "shell/save_command.h"

const char kPlayKeys[] = "abcdefghijklmnopqrstuvwxyz;<=>?@ABCD\r";

// Item 2 names edit mode, so it yields F6 ("@"), the key that enters edit mode in play.
const char kMenuItems[] =
    " Help Screen (F10)[D]"
    " Edit Mode    (F1)[@]"
    " Computer Go  (F2)[<]"
    " Auto Play    (F3)[=]"
    " Load Maze    (F7)[A]"
    " Q U I T     (ESC)[q]";

namespace {

constexpr int16_t kQuit = 'q';    // the menu's QUIT item
constexpr int16_t kPicked = 100;  // keyIndex of a mouse pick or a menu item

constexpr int16_t kFileNameLength = 5;
char fileName[kFileNameLength + 1];

enum class PollResult { command, leaveGame };

int16_t flipSide(int16_t side) { return i16(3 - side); }
int16_t flipFlag(int16_t flag) { return i16(1 - flag); }

void startGame() {
  beginScreen();
  generateMaze(clockSeed());
  editCol = 10;
  editRow = 10;
  gameState.sideToMove = 1;
  redrawBoard();
  if (gameState.mouseOn) resetMouse();
  gameState.twoPlayer = 0;
  revealScreen();
}

// A left click: the cell under the pointer becomes the edit cursor's, and a letter there is
// that letter's move.
void pickCell() {
  const int16_t cell = cellAtPixel(mouseX, mouseY);
  if (cell == 0) return;
  hideMouse();
  setCell(editCol, editRow, -1);
  showMouse();
  editCol = i16((cell - 1) % kRowStride + 1);
  editRow = i16((cell - 1) / kRowStride);
  keyIndex = kPicked;
  lastKey = i16(board[cell] + 96);
  if (lastKey < 'a' || lastKey > 'z') keyIndex = -1;
}

// Holding the right button: the menu, then the board corner it covered is drawn again.
PollResult runMenu() {
  activeScreen = Screen::menu;
  int16_t key = 0;
  const int16_t item = popUpMenu(kMenuWidth, kMenuCount, kMenuItems, key);
  redrawArea(12, 9);
  if (item != 0) {
    keyIndex = kPicked;
    lastKey = key;
    if (lastKey == kQuit) return PollResult::leaveGame;
  }
  showMouse();
  return PollResult::command;
}

PollResult pollForCommand() {
  for (;;) {
    activeScreen = gameState.editMode ? Screen::edit : Screen::play;
    lastKey = pollKey();
    if (lastKey == kCtrlC) return PollResult::leaveGame;
    if (lastKey == kEscape) {
      if (!gameState.autoPlay && !gameState.editMode) return PollResult::leaveGame;
      if (gameState.editMode) setCell(editCol, editRow, -1);
      gameState.autoPlay = 0;
      gameState.editMode = 0;
      gameState.mouseOn = 1;
      showMouse();
      lastKey = kEnter;
    }
    if (lastKey == kCtrlF) gameState.fastAnimation = flipFlag(gameState.fastAnimation);
    if (gameState.autoPlay && lastKey != 0) gameState.autoPlay = 0;
    if (gameState.editMode) editBlink();
    keyIndex = indexOfChar(gameState.editMode ? kEditKeys : kPlayKeys, lastKey);
    if (gameState.mouseOn) {
      readMouse();
      if (mouseButtons == MOUSE_LEFT) {
        pickCell();
      } else if (mouseButtons == MOUSE_RIGHT) {
        if (runMenu() == PollResult::leaveGame) return PollResult::leaveGame;
      }
    }
    if (keyIndex >= 0 || gameState.autoPlay) return PollResult::command;
  }
}

void humanMove(int16_t key) {
  playTone(2000, 1);
  playTone(1000, 1);
  if (removeLetter(i16(key - 96)) == 0) {
    setCursor(1, 4);
    setTextColour(12);
    putString("Bad\nmove!");
    return;
  }
  panelLeftClear("", 4);
  panelLeftClear("", 5);
  gameState.showMoves = 1;
  dropBalls();
  gameState.sideToMove = flipSide(gameState.sideToMove);
  if (!gameState.twoPlayer) {
    computerMove();
    gameState.sideToMove = flipSide(gameState.sideToMove);
  }
}

void loadCommand() {
  setTextColour(3);
  panelRightClear("Load:", 17);
  panelRightClear("", 18);
  playBlip();
  setCursor(75, 18);
  activeScreen = Screen::lineInput;
  readLine(fileName, kFileNameLength);
  if (fileName[0] == '\0') return;
  if (!loadMaze(fileName)) return;  // "Load Error!" stays on screen
  takeLoadedMaze();
}

void helpCommand() {
  showHelp();
  beginScreen();
  redrawBoard();
  revealScreen();
}

// The commands outside edit mode, tested one after another on the current lastKey, so that one
// pass may carry out more than one (auto play turns any of them into a computer move).
void playCommand() {
  if (lastKey >= 'a' && lastKey <= 'z') humanMove(lastKey);
  if (lastKey == kF5) {
    gameState.twoPlayer = flipFlag(gameState.twoPlayer);
    playBlip();
  }
  if (lastKey == kF1) highlightLetter();
  if (lastKey == kF3) gameState.autoPlay = 1;
  if (gameState.autoPlay) lastKey = kF2;
  if (lastKey == kF2) {
    computerMove();
    gameState.sideToMove = flipSide(gameState.sideToMove);
  }
  if (lastKey == kF6) {
    gameState.editMode = flipFlag(gameState.editMode);
    hideMouse();
    gameState.mouseOn = 0;
    playBlip();
  }
  if (lastKey == kF4) gameState.iqLevel = flipSide(gameState.iqLevel);
}

void dispatchCommand() {
  if (lastKey == kF7) {
    loadCommand();
  } else if (lastKey == kF10) {
    helpCommand();
  } else if (gameState.editMode) {
    editCommand();  // F8 places the slash glyph there
  } else if (lastKey == kF8) {
    saveCommand();
  } else {
    playCommand();
  }
}

}  // namespace

void takeLoadedMaze() {
  const CellCode marker = board[0];
  if (isMazeMarker(marker)) {
    gameState.bigGlyphs = i16(marker - kSmallLayoutMark);
    board[0] = VOID;
    enterGraphicsMode();
    setLayout(boardLayout(gameState.bigGlyphs));
    redrawBoard();
  } else {
    generateMaze(clockSeed());  // not a maze: a new random one in its place
    redrawBoard();
  }
}

void playGame() {
  startGame();
  for (;;) {
    lastKey = 0;
    drawSidePanel();
    activeScreen = Screen::banner;  // the end-of-game test waits for SPACE under its banner
    if (checkGameOver()) return;
    setTextColour(10);
    setCursor(1, 1);
    if (gameState.editMode) {
      editPrompt();
    } else {
      putString("Select\nLetter\n(a..z)");
    }
    showMouse();
    if (pollForCommand() == PollResult::leaveGame) return;
    hideMouse();
    dispatchCommand();
  }
}

uint16_t clockSeed() { return static_cast<uint16_t>(readTicks() & 0xFFFF); }

void resetPlayLoopRecords() {
  lastKey = 0;
  keyIndex = 0;
  editCol = 10;
  editRow = 10;
  fileName[0] = '\0';
}
