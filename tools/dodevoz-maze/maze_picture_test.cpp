// Maze pictures: the legend, parsing, the file format and the round trip.
#include <gtest/gtest.h>

#include "maze_picture.h"

namespace {

using mazetool::Maze;

// Builds a valid small picture: letters fill rows 3 to 22, row 23 holds digits and signs, and
// every row except 24 is exactly 40 cells wide. The tests parse it as it stands or damage a copy
// of it.
std::string smallPicture() {
  std::string p = "# test\nlayout small\n";
  for (int row = 1; row <= 25; ++row) {
    char number[4];
    // Numbers up to 25 print as two characters and a blank, so with the terminator they just fill
    // the four bytes.
    std::snprintf(number, sizeof number, "%2d ", row);
    std::string cells;
    if (row <= 2) cells = "::::=oooooooooooooooooooooooooooooo=::::";
    else if (row <= 22) cells = "::::=ABCDEFGHIJKLMNOPQRSTUVWXYZ/\\'`=::::";
    else if (row == 23) cells = "=====ndb#crg+*0123456789,-.|!;<\">?%=====";
    else if (row == 24) cells = "";
    else cells = "========================================";
    p += number + cells + "\n";
  }
  return p;
}

// Getting each code back from its character also proves that no two codes share one, since a
// shared character could return only one of them.
TEST(Legend, GivesEveryCodeItsOwnCharacter) {
  for (int code = 0; code < 64; ++code) {
    EXPECT_EQ(mazetool::legendCode(mazetool::legendChar(code)), code) << code;
  }
  EXPECT_EQ(mazetool::legendCode('A'), 1);
  EXPECT_EQ(mazetool::legendCode(' '), 0);
  EXPECT_EQ(mazetool::legendCode(':'), 27);
  EXPECT_EQ(mazetool::legendCode('a'), -1);
}

// An element's index is row * 40 + column with columns counted from 1, so row 1, column 6 is
// element 46. Element 0 is left over for the marker, which is 27 for the small layout.
TEST(Picture, BuildsTheCellsAndTheMarker) {
  Maze maze;
  std::string error;
  ASSERT_TRUE(mazetool::parsePicture(smallPicture(), maze, error)) << error;
  EXPECT_FALSE(maze.big);
  EXPECT_EQ(maze.cells[0], 27);
  EXPECT_EQ(maze.cells[1 * 40 + 5], 38);     // the left wall
  EXPECT_EQ(maze.cells[1 * 40 + 6], 29);     // a ball
  EXPECT_EQ(maze.cells[3 * 40 + 6], 1);      // A
  EXPECT_EQ(maze.cells[3 * 40 + 33], 34);    // backslash: SLOPE_TR
  EXPECT_EQ(maze.cells[23 * 40 + 6], 30);    // n NEGATOR
  EXPECT_EQ(maze.cells[24 * 40 + 17], 0);    // the channel row, given empty
  EXPECT_EQ(maze.cells[26 * 40 + 1], 27);    // outside the picture
  // Element 40 is column 40 of row 0; row 1 starts at element 41.
  EXPECT_EQ(maze.cells[40], 27);             // row 0
  EXPECT_TRUE(mazetool::playabilityProblems(maze).empty());
}

TEST(Picture, RoundTripsThroughTheFileAndThePicture) {
  Maze maze;
  std::string error;
  ASSERT_TRUE(mazetool::parsePicture(smallPicture(), maze, error)) << error;
  // Each cell takes two bytes, low byte first, so 1100 cells make 2200 bytes and row 1, column 6
  // starts at byte 92.
  const std::vector<uint8_t> bytes = mazetool::fileBytesOf(maze);
  ASSERT_EQ(bytes.size(), 2200u);
  EXPECT_EQ(bytes[0], 27);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2 * (1 * 40 + 6)], 29);
  Maze back;
  ASSERT_TRUE(mazetool::mazeOfFileBytes(bytes, back, error)) << error;
  EXPECT_EQ(back.cells, maze.cells);
  Maze again;
  ASSERT_TRUE(mazetool::parsePicture(mazetool::pictureOf(back), again, error)) << error;
  EXPECT_EQ(again.cells, maze.cells);
}

TEST(Picture, BigLayoutUsesTheBigMarkAndWidth) {
  std::string p = "layout big\n";
  for (int row = 1; row <= 16; ++row) {
    char number[4];
    std::snprintf(number, sizeof number, "%2d ", row);
    p += std::string(number) + (row == 1 ? "::=oooooooooooooooooooo=::" : "::=ABC") + "\n";
  }
  Maze maze;
  std::string error;
  ASSERT_TRUE(mazetool::parsePicture(p, maze, error)) << error;
  EXPECT_TRUE(maze.big);
  EXPECT_EQ(maze.cells[0], 28);
  // Rows 2 to 16 give only six cells, so column 7 is the first one filled up.
  EXPECT_EQ(maze.cells[2 * 40 + 7], 0);   // filled up with EMPTY
  EXPECT_EQ(maze.cells[2 * 40 + 27], 27);  // beyond column 26
  // Overwrites the first cell of row 2 with a character the legend lacks. The length stays the
  // same, so only the character can be at fault.
  p[p.find("::=ABC")] = 'a';
  EXPECT_FALSE(mazetool::parsePicture(p, maze, error));
}

TEST(Picture, RefusesBrokenPictures) {
  const std::string good = smallPicture();
  struct Case {
    std::string text;
    const char* mentions;
  };
  // The search starts one past the newline before row 4, so it finds the newline that ends row 4.
  // The letter inserted there becomes cell 41.
  const size_t row4End = good.find('\n', good.find("\n 4 ") + 1);
  const std::string tooWide = good.substr(0, row4End) + "A" + good.substr(row4End);
  std::string skipped = good;
  skipped.replace(skipped.find("\n 7 "), 4, "\n 8 ");
  const Case cases[] = {
      {"layout huge\n", "layout"},
      {"layout small\n 1 ::::\n", "ends before row 2"},
      {tooWide, "more than 40"},
      {skipped, "expected row 7"},
      {good.substr(0, good.find("\n 9 ")) + "\n 9 ::::=abc\n", "not in the legend"},
  };
  for (const Case& c : cases) {
    Maze maze;
    std::string error;
    EXPECT_FALSE(mazetool::parsePicture(c.text, maze, error));
    // Checking the message shows that each picture was refused for its own defect and not for some
    // other one.
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(MazeFile, RefusesFilesTheGameWouldRefuse) {
  Maze maze;
  std::string error;
  ASSERT_TRUE(mazetool::parsePicture(smallPicture(), maze, error));
  std::vector<uint8_t> bytes = mazetool::fileBytesOf(maze);
  Maze out;
  EXPECT_FALSE(mazetool::mazeOfFileBytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), out, error));
  std::vector<uint8_t> badMark = bytes;
  badMark[0] = 5;
  EXPECT_FALSE(mazetool::mazeOfFileBytes(badMark, out, error));
  std::vector<uint8_t> badCell = bytes;
  // Codes end at 63, so 64 is the smallest bad value. Byte 600 is the low byte of element 300, the
  // number the message must give.
  badCell[2 * 300] = 64;
  EXPECT_FALSE(mazetool::mazeOfFileBytes(badCell, out, error));
  EXPECT_NE(error.find("cell 300"), std::string::npos);
}

TEST(Playability, NamesAMissingBallOrLetter) {
  Maze maze;
  // With every cell VOID there is neither a ball nor a letter, which gives one complaint for each.
  maze.cells.fill(27);
  EXPECT_EQ(mazetool::playabilityProblems(maze).size(), 2u);
}

}  // namespace
