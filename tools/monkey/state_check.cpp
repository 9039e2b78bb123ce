/*
 * Judges a state file in two separate ways, each adding its findings to the caller's list of
 * problems. checkState reads the JSON fields through a small reader that notes a bad field and
 * carries on, so one pass can list several faults. checkScreen loads the state into this process's
 * own game records and emulated machine, draws the board there and compares it with the screenshot
 * cell by cell. It overwrites those shared records as it goes, and it does not report missing
 * fields; that is left to checkState.
 */
#include "state_check.h"

#include <algorithm>

#include "common/board.h"
#include "display/board_view.h"
#include "display/video_modes.h"
#include "host/support/png_writer.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/render.h"
#include "shell/game_records.h"
#include "shell/program.h"
#include "support/png.h"

namespace monkey {

namespace {

// The screens on which a game is in progress (or has just ended, with its banner up).
const char* const kGameScreens[] = {"play",   "edit", "highlight", "lineInput", "replaceQuestion",
                                    "banner", "menu"};
// The screens drawn in the graphics mode of the adapter.
const char* const kGraphicsScreens[] = {"title",     "play",            "edit",   "highlight",
                                        "lineInput", "replaceQuestion", "banner", "menu"};
// Every name accepted as a screen; the two lists above are subsets of it. A new screen has to be
// added here or checkState calls it unknown, and to the others if their rules apply to it.
const char* const kScreens[] = {"notice",          "title",  "play", "edit",   "highlight",
                                "lineInput",       "replaceQuestion", "banner", "help",
                                "advert",          "orderForm",       "menu"};

template <size_t N>
bool among(const std::string& name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Holds references only, so it must not outlive the state and the problem list it was made from.
struct Reader {
  const Json& state;
  std::vector<std::string>& problems;

  // Null means the problem has already been noted, so a caller just skips its further checks.
  const Json* field(const char* name, Json::Type type) {
    const Json* v = state.find(name);
    if (v == nullptr || v->type != type) {
      problems.push_back(std::string("field ") + name + " missing or of the wrong type");
      return nullptr;
    }
    return v;
  }
  int64_t number(const char* name, int64_t lo, int64_t hi) {
    const Json* v = field(name, Json::Type::Number);
    // A missing number stands in as the low bound, which a later test may reject too: without
    // videoMode the result is 0, and the mode test adds a second line.
    if (v == nullptr) return lo;
    if (v->number < lo || v->number > hi)
      problems.push_back(std::string(name) + " is " + std::to_string(v->number) + ", not " +
                         std::to_string(lo) + ".." + std::to_string(hi));
    // An out-of-range value is reported but returned unchanged, not clamped.
    return v->number;
  }
};

// Counts characters, not bytes: continuation bytes have the form 10xxxxxx and are left out, so the
// two bytes C3 A9 count as one.
size_t utf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

struct Box {
  int x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
  // The edges are half-open, so boxes that merely touch do not meet: one ending at x = 88 leaves a
  // cell starting at 88 free.
  bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

}  // namespace

void checkState(const Json& state, bool atRest, std::vector<std::string>& problems) {
  if (state.type != Json::Type::Object) {
    problems.push_back("the state is not an object");
    return;
  }
  Reader r{state, problems};
  r.number("frames", 0, INT64_MAX);
  r.number("ticks", 0, UINT32_MAX);
  const int64_t videoMode = r.number("videoMode", 0, 255);
  if (videoMode != 3 && videoMode != 6 && videoMode != 16)
    problems.push_back("videoMode " + std::to_string(videoMode) + " is none of 3, 6, 16");

  // Stays empty when the field is missing; an empty name is in none of the lists, so the tests
  // that depend on the screen are then skipped.
  std::string screen;
  if (const Json* s = r.field("screen", Json::Type::String)) {
    screen = s->text;
    if (!among(screen, kScreens)) problems.push_back("unknown screen " + screen);
  }
  // 0 passes the range here because it is wrong only on the game screens, which the next test
  // covers.
  const int64_t side = r.number("sideToMove", 0, 2);
  if (among(screen, kGameScreens) && side != 1 && side != 2)
    problems.push_back("sideToMove is " + std::to_string(side) + " during a game");
  for (const char* flag : {"negateMode", "doubleMode", "twoPlayer", "autoPlay", "editMode",
                           "bigGlyphs", "extrasOn", "fastAnimation", "showMoves", "mouseOn",
                           "editCursorBlink", "boardChanged"})
    r.number(flag, 0, 1);
  r.number("scoreLeft", INT16_MIN, INT16_MAX);
  r.number("scoreRight", INT16_MIN, INT16_MAX);
  r.number("iqLevel", 1, 2);
  r.number("layout", 0, 15);
  r.number("alphabetSize", 5, 26);
  const int64_t videoType = r.number("videoType", 0, 2);
  r.number("editCol", 1, 40);
  r.number("editRow", 1, 25);
  // Adapter type 0 goes with mode 6, types 1 and 2 with mode 16.
  if (atRest && among(screen, kGraphicsScreens) && videoMode != (videoType == 0 ? 6 : 16))
    problems.push_back("videoMode " + std::to_string(videoMode) + " on the " + screen +
                       " screen of adapter " + std::to_string(videoType));

  if (const Json* cursor = r.field("cursor", Json::Type::Array)) {
    // The size is tested first, so the two items are read only when both exist.
    if (cursor->items.size() != 2 || cursor->items[0].number < 1 || cursor->items[0].number > 80 ||
        cursor->items[1].number < 1 || cursor->items[1].number > 25)
      problems.push_back("cursor off the screen");
  }
  if (const Json* text = r.field("text", Json::Type::Array)) {
    if (text->items.size() != 25) problems.push_back("text has not 25 rows");
    for (const Json& row : text->items)
      if (row.type != Json::Type::String || utf8Length(row.text) != 80) {
        problems.push_back("a text row is not 80 characters");
        break;
      }
  }
  if (const Json* board = r.field("board", Json::Type::Array)) {
    if (board->items.size() != kBoardCells) problems.push_back("board has not 2000 cells");
    for (size_t e = 0; e < board->items.size(); ++e) {
      const Json& cell = board->items[e];
      if (cell.type != Json::Type::Number || cell.number < 0 || cell.number >= kGlyphCodes) {
        problems.push_back("board element " + std::to_string(e) + " holds " +
                           std::to_string(cell.number) + ", a code without a glyph");
        // Stops at the first bad cell, so a spoiled board gives one line and not up to 2000.
        break;
      }
    }
  }
}

void checkScreen(const Json& state, const std::string& pngPath,
                 const std::vector<PointerSpot>& pointers, std::vector<std::string>& problems) {
  support::Image shot;
  if (!support::readPng(pngPath, shot)) {
    problems.push_back("cannot read the screenshot " + pngPath);
    return;
  }
  // An absent field reads as 0, so the drawing can go ahead without it.
  auto get = [&](const char* name) {
    const Json* v = state.find(name);
    return static_cast<int16_t>(v != nullptr ? v->number : 0);
  };
  const int width = shot.width, height = shot.height;

  // The same records on a machine of our own, drawn afresh as the game redraws its board.
  pc::powerOn(nullptr);
  // The reset comes before the fields are filled in, and the fields before the layout, which is
  // chosen from bigGlyphs.
  resetGameRecords();
  gameState.videoType = get("videoType");
  gameState.bigGlyphs = get("bigGlyphs");
  gameState.scoreLeft = get("scoreLeft");
  gameState.scoreRight = get("scoreRight");
  gameState.showMoves = 1;
  setLayout(boardLayout(gameState.bigGlyphs));
  enterGraphicsMode();
  const Json* cells = state.find("board");
  // Bounded by both the Board and the list in the state, so a list of the wrong length overruns
  // neither.
  for (int e = 0; e < kBoardCells && cells != nullptr && e < static_cast<int>(cells->items.size()); ++e)
    board[e] = static_cast<CellCode>(cells->items[e].number);
  redrawBoard();
  // This and the two later pictures are static because frames of the largest size are big for the
  // stack. They are made in turn on one screen, each drawn over the last, so the order of the
  // steps matters.
  static uint32_t expected[pc::kMaxFrameWidth * pc::kMaxFrameHeight];
  const pc::FrameSize size = pc::renderFrame(expected);
  // The score digits stand on board cells (the three at each end of the channel row). The game
  // redraws such a cell from the Board when the edit cursor leaves it (a click, edit mode), and
  // the cell's own glyph then shows there until the score is next drawn: either picture is right.
  auto isScoreCell = [](int16_t col, int16_t row) {
    // With 40 columns these are columns 1 to 3 and 38 to 40.
    return row == geometry.lastRow && (col <= 3 || col >= geometry.boardCols - 2);
  };
  for (int16_t row = 1; row <= geometry.boardRows; ++row)
    for (int16_t col = 1; col <= geometry.boardCols; ++col)
      if (isScoreCell(col, row)) drawCell(col, row, getCell(col, row));
  static uint32_t cellsShown[pc::kMaxFrameWidth * pc::kMaxFrameHeight];
  pc::renderFrame(cellsShown);
  // A ball rolling along the channel row to a hopper leaves each cell it passes drawn empty,
  // whatever the Board holds there (edit mode may have put something into the channel).
  for (int16_t col = 1; col <= geometry.boardCols; ++col)
    if (!isScoreCell(col, geometry.lastRow)) drawCell(col, geometry.lastRow, EMPTY);
  static uint32_t rolledOver[pc::kMaxFrameWidth * pc::kMaxFrameHeight];
  pc::renderFrame(rolledOver);
  // Must come before the comparison, which steps through the expected pictures with the
  // screenshot's width.
  if (size.width != width || size.height != height) {
    problems.push_back("the screenshot is " + std::to_string(width) + " x " +
                       std::to_string(height) + ", the mode's picture " +
                       std::to_string(size.width) + " x " + std::to_string(size.height));
    return;
  }

  // What may lie over the board: the panel texts at both edges (text columns 1..11 and 70..80
  // of rows 1..20) and the pointer.
  const int rowPx = display.textRowPx;
  // Text columns are 8 pixels wide: columns 1 to 11 end at x = 88, and column 70 starts at 69 * 8
  // = 552.
  std::vector<Box> covered = {{0, 0, 88, 20 * rowPx}, {552, 0, 640, 20 * rowPx}};
  for (const PointerSpot& p : pointers) {
    // A spot outside the picture is moved to its edge; the box of 12 x 19 pixels from there may
    // run past the picture, as it serves only for overlap tests.
    const int x = std::clamp(p.x, 0, 639), y = std::clamp(p.y, 0, height - 1);
    covered.push_back({x, y, x + 12, y + 19});
  }

  int reported = 0;
  const int cellW = 8 * geometry.cellWidthBytes, cellH = geometry.cellHeightPx;
  for (int16_t row = 1; row <= geometry.boardRows; ++row) {
    for (int16_t col = 1; col <= geometry.boardCols; ++col) {
      // Only the top left corner is meant here; the full box follows. Columns and rows count from
      // 1, so with cells 2 bytes wide column 3 starts (3 - 1) * 2 * 8 = 32 pixels right of the
      // origin.
      const Box cell{8 * (geometry.originXBytes + (col - 1) * geometry.cellWidthBytes),
                     geometry.originYPx + (row - 1) * cellH, 0, 0};
      const Box box{cell.x0, cell.y0, cell.x0 + cellW, cell.y0 + cellH};
      // Cells reaching past the picture are left out, so no pixel outside it is read.
      if (box.x1 > width || box.y1 > height) continue;
      // A cell that is even partly covered is skipped whole.
      if (std::any_of(covered.begin(), covered.end(), [&](const Box& c) { return c.meets(box); }))
        continue;
      auto shows = [&](const uint32_t* picture) {
        for (int y = box.y0; y < box.y1; ++y) {
          for (int x = box.x0; x < box.x1; ++x) {
            if (picture[y * width + x] != shot.at(x, y)) return false;
          }
        }
        return true;
      };
      // One picture must match the whole cell; a mixture of two counts as a difference.
      const bool same = shows(expected) || (isScoreCell(col, row) && shows(cellsShown)) ||
                        (row == geometry.lastRow && shows(rolledOver));
      // The count goes up only for differing cells, and for all of them, while just the first four
      // get a line: 7 differing cells give four lines and then "3 more cells differ".
      if (!same && reported++ < 4)
        problems.push_back("cell (" + std::to_string(col) + ", " + std::to_string(row) +
                           ") on the screen is not what the Board (code " +
                           std::to_string(getCell(col, row)) + ") and the scores show");
    }
  }
  if (reported > 4) problems.push_back(std::to_string(reported - 4) + " more cells differ");
  // Beside a screenshot that differs, the picture it should have shown, to look at side by side.
  std::string error;
  // The sizes were found equal above, so the screenshot's width and height also fit the expected
  // picture. The file holds the first picture, with the scores drawn, not the two variants.
  if (reported > 0 && !host::writePng(pngPath + ".expected.png", expected, width, height, error))
    problems.push_back(error);
}

}  // namespace monkey
