/*
 * Converts a maze between three forms: picture text, cells in memory and the bytes of a maze file.
 * parsePicture and mazeOfFileBytes fill a Maze and check it as they go; pictureOf and fileBytesOf
 * write one out again. In all of them cell 0 holds the layout mark, and the cell at row and
 * column, both counted from 1, is at row * kRowStride + col. hiddenCells and playabilityProblems
 * only inspect a maze.
 */
#include "maze_picture.h"

#include <cstdio>
#include <sstream>

#include "common/layout_table.h"

namespace mazetool {

namespace {

// The cells a picture shows and the play area, as the game's geometry table has them.
struct Shape {
  int cols, rows, firstCol, lastCol, lastRow;
};
// The layout decides how many rows and columns are shown, so maze.big must be set before this is
// called for a maze.
Shape shapeOf(bool big) {
  const LayoutGeometry& g = layoutGeometry(big ? kBigLayout : kSmallLayout, VGA);
  return {g.boardCols, g.boardRows, g.firstCol, g.lastCol, g.lastRow};
}

std::string lineMessage(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Reads line by line: first the layout line, then the board's rows in order with none left out. On
// failure the maze may be partly filled, so callers must not use it.
bool parsePicture(const std::string& text, Maze& maze, std::string& error) {
  maze = Maze{};
  // Cells outside the board never appear in a picture, so they keep this VOID.
  maze.cells.fill(VOID);
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool haveLayout = false;
  int nextRow = 1;
  Shape shape{};
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A block is also '#', but a row begins with its number, so a block in its cells is not taken
    // for a comment.
    if (!line.empty() && line[0] == '#') continue;
    if (!haveLayout) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      if (line == "layout small" || line == "layout big") {
        maze.big = line == "layout big";
        shape = shapeOf(maze.big);
        haveLayout = true;
        continue;
      }
      error = lineMessage(lineNumber, "expected \"layout small\" or \"layout big\"");
      return false;
    }
    // After the last row blank lines are still accepted, but no further text.
    if (nextRow > shape.rows) {
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      error = lineMessage(lineNumber, "more rows than the layout has");
      return false;
    }
    // pictureOf cuts trailing blanks, so an empty row 7 arrives as " 7" and needs its separating
    // space back.
    if (line.size() == 2) line += ' ';  // a row of blanks only: its number alone
    if (line.size() < 3 || line[2] != ' ') {
      error = lineMessage(lineNumber, "a row is its number in two columns, a space, then cells");
      return false;
    }
    const std::string number = line.substr(0, 2);
    int row = 0;
    try {
      // stoi skips the leading blank, so " 7" gives 7. It throws when there is no number, and the
      // -1 set then can never equal nextRow, which starts at 1.
      row = std::stoi(number);
    } catch (...) {
      row = -1;
    }
    if (row != nextRow) {
      error = lineMessage(lineNumber, "expected row " + std::to_string(nextRow));
      return false;
    }
    const std::string cells = line.substr(3);
    if (static_cast<int>(cells.size()) > shape.cols) {
      error = lineMessage(lineNumber, "more than " + std::to_string(shape.cols) + " cells");
      return false;
    }
    for (int col = 1; col <= shape.cols; ++col) {
      // A row shorter than the board is filled up with blanks, which the legend reads as EMPTY,
      // not VOID.
      const char c = col <= static_cast<int>(cells.size()) ? cells[col - 1] : ' ';
      const int code = legendCode(c);
      if (code < 0) {
        error = lineMessage(lineNumber, std::string("character '") + c + "' is not in the legend");
        return false;
      }
      maze.cells[static_cast<size_t>(row * kRowStride + col)] = static_cast<int16_t>(code);
    }
    ++nextRow;
  }
  if (!haveLayout) {
    error = "no layout line";
    return false;
  }
  if (nextRow <= shape.rows) {
    error = "the picture ends before row " + std::to_string(nextRow);
    return false;
  }
  // Rows start at 1, so no picture cell has written here; the mark lets mazeOfFileBytes recognise
  // the layout later.
  maze.cells[0] = maze.big ? BIG_LAYOUT_MARK : kSmallLayoutMark;
  return true;
}

// The result can be read back by parsePicture: the legend lines start with '#' and are skipped
// there, and trailing blanks cut here are filled in again.
std::string pictureOf(const Maze& maze) {
  const Shape shape = shapeOf(maze.big);
  std::string out = "# A DODEVOZ maze. Capitals are letters; the other characters:\n";
  std::istringstream legend(legendText());
  std::string line;
  while (std::getline(legend, line)) out += "#   " + line + "\n";
  out += maze.big ? "layout big\n" : "layout small\n";
  for (int row = 1; row <= shape.rows; ++row) {
    std::string cells;
    for (int col = 1; col <= shape.cols; ++col)
      cells += legendChar(maze.cells[static_cast<size_t>(row * kRowStride + col)]);
    while (!cells.empty() && cells.back() == ' ') cells.pop_back();
    char number[8];
    std::snprintf(number, sizeof number, "%2d ", row);
    out += number + cells;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "\n";
  }
  return out;
}

// Each cell takes two bytes, low byte first: code 26 becomes 26, 0, and 0x0102 would become 2, 1.
std::vector<uint8_t> fileBytesOf(const Maze& maze) {
  std::vector<uint8_t> bytes(kMazeFileBytes);
  for (int e = 0; e < kMazeFileCells; ++e) {
    const uint16_t v = static_cast<uint16_t>(maze.cells[static_cast<size_t>(e)]);
    bytes[static_cast<size_t>(2 * e)] = static_cast<uint8_t>(v & 0xFF);
    bytes[static_cast<size_t>(2 * e + 1)] = static_cast<uint8_t>(v >> 8);
  }
  return bytes;
}

// A wrong size is refused before the maze is touched; the later checks run on cells already
// copied, so a failure there leaves the maze changed.
bool mazeOfFileBytes(const std::vector<uint8_t>& bytes, Maze& maze, std::string& error) {
  if (bytes.size() != static_cast<size_t>(kMazeFileBytes)) {
    error = "a maze file has 2200 bytes, this one " + std::to_string(bytes.size());
    return false;
  }
  for (int e = 0; e < kMazeFileCells; ++e) {
    const uint16_t v = static_cast<uint16_t>(bytes[static_cast<size_t>(2 * e)] |
                                             (bytes[static_cast<size_t>(2 * e + 1)] << 8));
    maze.cells[static_cast<size_t>(e)] = static_cast<int16_t>(v);
  }
  const int16_t marker = maze.cells[0];
  if (!isMazeMarker(marker)) {
    error = "cell 0 holds " + std::to_string(marker) + ", not a layout mark (27 or 28)";
    return false;
  }
  maze.big = marker == BIG_LAYOUT_MARK;
  // Starts at 1 because cell 0 was checked as the mark. Negative values are possible, since two
  // bytes such as 0xFF, 0xFF read as -1.
  for (int e = 1; e < kMazeFileCells; ++e) {
    const int16_t v = maze.cells[static_cast<size_t>(e)];
    if (v < 0 || v >= kGlyphCodes) {
      error = "cell " + std::to_string(e) + " holds " + std::to_string(v) + ", which has no glyph";
      return false;
    }
  }
  return true;
}

int hiddenCells(const Maze& maze) {
  const Shape shape = shapeOf(maze.big);
  int hidden = 0;
  for (int e = 1; e < kMazeFileCells; ++e) {
    // Undoes row * kRowStride + col for columns 1 to kRowStride. Subtracting 1 first keeps the
    // last column in its own row: cell 2 * kRowStride is row 1, column kRowStride, not row 2,
    // column 0.
    const int row = (e - 1) / kRowStride;
    const int col = (e - 1) % kRowStride + 1;
    const bool shown = row >= 1 && row <= shape.rows && col <= shape.cols;
    if (!shown && maze.cells[static_cast<size_t>(e)] != VOID) ++hidden;
  }
  return hidden;
}

// Counts only from firstCol to lastCol and down to lastRow, so a ball or letter elsewhere on the
// board does not help. An empty result means neither problem was found.
std::vector<std::string> playabilityProblems(const Maze& maze) {
  const Shape shape = shapeOf(maze.big);
  int balls = 0;
  int letters = 0;
  for (int row = 1; row <= shape.lastRow; ++row) {
    for (int col = shape.firstCol; col <= shape.lastCol; ++col) {
      const int16_t v = maze.cells[static_cast<size_t>(row * kRowStride + col)];
      if (v == BALL) ++balls;
      if (v >= LETTER_A && v <= LETTER_Z) ++letters;
    }
  }
  std::vector<std::string> problems;
  if (balls == 0) problems.push_back("no ball in the play area: the game ends at once");
  if (letters == 0) problems.push_back("no letter in the play area: the game ends at once");
  return problems;
}

}  // namespace mazetool
