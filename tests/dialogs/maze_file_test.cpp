// Loading maze files: accepted files replace the Board, refused ones leave it as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/board.h"
#include "devices/retrace.h"
#include "dialogs/maze_file.h"
#include "display/text_output.h"
#include "display/video_modes.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/text_grid.h"

namespace {

namespace fs = std::filesystem;

// Elements are 16-bit values, low byte first: element 0 is the marker and the others stay within
// 0..63. With fill 3, element 10 is (70 + 3) % 64 = 9, stored as 09 00. An odd length leaves its
// last byte 0, because only whole elements are written.
std::vector<uint8_t> mazeBytes(int16_t marker, int16_t fill, size_t length = kMazeFileBytes) {
  std::vector<uint8_t> bytes(length, 0);
  for (size_t e = 0; 2 * e + 1 < length; ++e) {
    const int16_t v = e == 0 ? marker : static_cast<int16_t>((e * 7 + fill) % 64);
    bytes[2 * e] = static_cast<uint8_t>(v & 0xFF);
    bytes[2 * e + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  return bytes;
}

// The element must already lie inside the vector, which is not grown. A value of -1 is stored as
// FF FF.
void setElement(std::vector<uint8_t>& bytes, int e, int16_t v) {
  bytes[2 * e] = static_cast<uint8_t>(v & 0xFF);
  bytes[2 * e + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

class LoadMaze : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so the tests of this fixture do not share
    // files.
    folder_ = fs::temp_directory_path() /
              ("dodevoz-maze-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    pc::powerOn(nullptr);
    pc::setMazeFolders({folder_.string()});
    resetBoardRecords();
    resetDisplayState();
    resetRetrace();
    gameState.videoType = VGA;
    enterGraphicsMode();
    // The Board starts with a pattern unlike the one mazeBytes makes, so a partial load shows:
    // element 1 is 1 here, but 10 in a file with fill 3.
    for (int e = 0; e < kBoardCells; ++e) board[e] = static_cast<CellCode>(e % 40 == 0 ? VOID : e % 27);
    before_.assign(board, board + kBoardCells);
    // A refused load writes its message at the cursor, and errorLine reads grid row 18, which is
    // text row 19.
    setCursor(1, 19);
  }
  void TearDown() override {
    pc::resetDosFiles();
    fs::remove_all(folder_);
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The length compared is that of before_, which SetUp fills with all kBoardCells elements, so
  // the part of the Board behind the maze cells is checked too.
  bool boardUnchanged() const { return std::equal(before_.begin(), before_.end(), board); }
  static std::string errorLine() {
    std::string s;
    for (int col = 0; col < 11; ++col) s += static_cast<char>(pc::textGridChar(col, 18));
    return s;
  }

  fs::path folder_;
  std::vector<CellCode> before_;
};

TEST_F(LoadMaze, ReadsAnExactMazeFileOfEitherLayout) {
  // The second pass loads over the Board left by the first; the elements from kMazeFileCells on
  // must still hold their SetUp values after both.
  for (int16_t marker : {BIG_LAYOUT_MARK, kSmallLayoutMark}) {
    const std::vector<uint8_t> bytes = mazeBytes(marker, marker);
    write("m1", bytes);
    ASSERT_EQ(loadMaze("m1"), 1);
    EXPECT_EQ(board[0], marker);
    for (int e = 1; e < kMazeFileCells; ++e) ASSERT_EQ(board[e], (e * 7 + marker) % 64) << e;
    for (int e = kMazeFileCells; e < kBoardCells; ++e) ASSERT_EQ(board[e], before_[e]) << e;
    EXPECT_EQ(pc::textGridChar(0, 18), ' ');
  }
}

TEST_F(LoadMaze, ReadsOnlyTheFirst2200BytesOfALongerFile) {
  std::vector<uint8_t> bytes = mazeBytes(kSmallLayoutMark, 3, 4000);
  // Two FF bytes read as -1, which is refused as a cell, so checking the tail would fail the load
  // and copying it would change the element tested last.
  for (size_t i = kMazeFileBytes; i < bytes.size(); ++i) bytes[i] = 0xFF;  // beyond: not drawable
  write("long", bytes);
  ASSERT_EQ(loadMaze("long"), 1);
  EXPECT_EQ(board[kMazeFileCells - 1], ((kMazeFileCells - 1) * 7 + 3) % 64);
  EXPECT_EQ(board[kMazeFileCells], before_[kMazeFileCells]);
}

TEST_F(LoadMaze, TakesAnyMarkerThatIsNotAMazeWithoutLookingAtItsCells) {
  std::vector<uint8_t> bytes(kMazeFileBytes, 0xC8);  // "not a maze"; every cell a big number
  write("text", bytes);
  ASSERT_EQ(loadMaze("text"), 1);
  // These two checks confirm the premise: with either layout mark in element 0, the cells would
  // have been checked and the file refused.
  EXPECT_NE(board[0], kSmallLayoutMark);
  EXPECT_NE(board[0], BIG_LAYOUT_MARK);
}

TEST_F(LoadMaze, RefusesBadFilesAndLeavesTheBoardAlone) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> undrawable = mazeBytes(BIG_LAYOUT_MARK, 0);
  // 64 is the first value above the drawable range 0..63.
  setElement(undrawable, 500, 64);
  std::vector<uint8_t> negative = mazeBytes(kSmallLayoutMark, 0);
  // -1 is the first value below the range, and it sits in the last element of the file, so the
  // check has to run to the very end.
  setElement(negative, kMazeFileCells - 1, -1);
  const Case cases[] = {
      {"short", mazeBytes(kSmallLayoutMark, 1, 1000)},
      {"odd", mazeBytes(BIG_LAYOUT_MARK, 1, kMazeFileBytes - 1)},
      {"empty", {}},
      {"cell64", undrawable},
      {"neg", negative},
  };
  for (const Case& c : cases) {
    write(c.name, c.bytes);
    setCursor(1, 19);
    EXPECT_EQ(loadMaze(c.name), 0) << c.name;
    EXPECT_TRUE(boardUnchanged()) << c.name;
    EXPECT_EQ(errorLine(), "Load Error!") << c.name;
    EXPECT_EQ(cursorColumn(), 1) << c.name;
    EXPECT_EQ(cursorRow(), 20) << c.name;
  }
}

TEST_F(LoadMaze, RefusesNamesThatCannotBeOpened) {
  // The directory really exists, so "dir" is refused for not being a readable file, while "none"
  // is refused for being absent.
  fs::create_directories(folder_ / "dir");
  for (const char* name : {"none", "dir", "../x", ""}) {
    setCursor(1, 19);
    EXPECT_EQ(loadMaze(name), 0) << name;
    EXPECT_TRUE(boardUnchanged()) << name;
    EXPECT_EQ(errorLine(), "Load Error!") << name;
  }
}

}  // namespace
