// dodevoz-maze: turns a text picture of a maze into a maze file the game loads with F7, and a
// maze file (one of the game's mazes or one saved with F8) back into a picture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/support/maze_folders.h"
#include "maze_picture.h"
#include "pc/dos_names.h"

namespace {

const char kUsage[] =
    "Usage: dodevoz-maze COMMAND ARGUMENTS\n"
    "Turns a text picture of a maze into a maze file the game loads with F7, and a maze file\n"
    "(one of the game's mazes or one saved with F8) back into a picture.\n"
    "\n"
    "  build PICTURE.txt MAZEFILE      make a maze file from a picture\n"
    "  picture MAZEFILE [PICTURE.txt]  write the picture of a maze file (without PICTURE.txt,\n"
    "                                  on standard output)\n"
    "  picture NAME [PICTURE.txt]      the same for a maze the game loads by NAME\n"
    "  check PICTURE.txt MAZEFILE      is MAZEFILE what PICTURE.txt builds, and playable?\n"
    "  legend                          the characters of a picture\n"
    "  --help                          show this text\n"
    "\n"
    "The game's load prompt takes names of at most 5 characters (e.g. big1). A NAME that is not a\n"
    "file here is looked up as F7 looks it up: in your own maze folder (where F8 saves), then\n"
    "the installed mazes.\n"
    "Exit status: 0 done, 1 a file cannot be read or written or is not a good maze, 2 bad\n"
    "command line.\n";

// Binary mode and the iterator pair keep each byte, zeros included, because maze files pass
// through here as well as pictures.
bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// When the file cannot be opened the stream is already in a failed state, write does nothing, and
// the final test returns false for that case too.
bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

// Returns the exit status 1 so that a command can report and leave in one statement, `return
// fail(...)`.
int fail(const std::string& message) {
  std::cerr << "dodevoz-maze: " << message << "\n";
  return 1;
}

bool loadPicture(const std::string& path, mazetool::Maze& maze, std::string& error) {
  std::string text;
  if (!readFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  if (!mazetool::parsePicture(text, maze, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Goes to standard error and changes no exit status: build still writes an unplayable maze, while
// check refuses one.
void warnUnplayable(const std::string& path, const mazetool::Maze& maze) {
  for (const std::string& p : mazetool::playabilityProblems(maze))
    std::cerr << "dodevoz-maze: warning: " << path << ": " << p << "\n";
}

// Built from the iterator range, not from a C string, because the high byte of a small cell code
// is zero and would otherwise end the text.
std::string bytesAsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The picture is parsed completely before the output is opened, so a bad picture leaves an
// existing maze file as it was.
int build(const std::string& picture, const std::string& file) {
  mazetool::Maze maze;
  std::string error;
  if (!loadPicture(picture, maze, error)) return fail(error);
  warnUnplayable(picture, maze);
  if (!writeFile(file, bytesAsText(mazetool::fileBytesOf(maze)))) return fail("cannot write " + file);
  return 0;
}

// The file a name stands for: the path itself when there is such a file, otherwise the maze the
// game's load command finds by that name (any case) in its maze folders.
std::string mazeFileNamed(const std::string& name) {
  // With an error code the test does not throw; a path that cannot be examined counts as no such
  // file and goes on to the lookup by name.
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) return name;
  if (!pc::isPlainFileName(name.c_str())) return name;
  const host::MazeFolders folders =
      host::chooseMazeFolders("", host::playerMazeFolder(), host::installedMazeFolder());
  // The first folder that has the maze wins, so the order of folders.load decides between two
  // mazes of the same name.
  for (const std::string& folder : folders.load) {
    const std::string found = pc::findFileInFolder(folder, name.c_str());
    if (!found.empty()) return found;
  }
  // Nothing was found: the name goes back as typed, so the caller's "cannot read" message shows
  // what the user wrote.
  return name;
}

// The name is resolved first, and messages about reading the maze use the resolved path. The bytes
// are checked by mazeOfFileBytes before hiddenCells and pictureOf use the cells.
int picture(const std::string& name, const std::string& pictureFile) {
  const std::string file = mazeFileNamed(name);
  std::string text;
  if (!readFile(file, text)) return fail("cannot read " + file);
  mazetool::Maze maze;
  std::string error;
  if (!mazetool::mazeOfFileBytes(std::vector<uint8_t>(text.begin(), text.end()), maze, error))
    return fail(file + ": " + error);
  if (const int hidden = mazetool::hiddenCells(maze); hidden > 0)
    std::cerr << "dodevoz-maze: warning: " << hidden
              << " cells outside the board are not VOID; the picture leaves them out\n";
  const std::string out = mazetool::pictureOf(maze);
  // An empty name means standard output. The warning above went to standard error, so a redirected
  // picture holds only the picture.
  if (pictureFile.empty()) {
    std::cout << out;
    return 0;
  }
  return writeFile(pictureFile, out) ? 0 : fail("cannot write " + pictureFile);
}

// Builds the picture in memory and compares it byte for byte with the file, so a difference in a
// cell outside the board counts too. Playability is looked at only after the bytes match, and only
// the first problem is reported.
int check(const std::string& picture, const std::string& file) {
  mazetool::Maze maze;
  std::string error;
  if (!loadPicture(picture, maze, error)) return fail(error);
  std::string text;
  if (!readFile(file, text)) return fail("cannot read " + file);
  if (text != bytesAsText(mazetool::fileBytesOf(maze)))
    return fail(file + " is not what " + picture + " builds; run dodevoz-maze build");
  const std::vector<std::string> problems = mazetool::playabilityProblems(maze);
  if (!problems.empty()) return fail(picture + ": " + problems.front());
  return 0;
}

}  // namespace

// Each command is accepted only with its exact number of arguments; whatever matches none of them
// gets the usage text on standard error and status 2.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "legend") {
    std::cout << mazetool::legendText();
    return 0;
  }
  if (args.size() == 3 && args[0] == "build") return build(args[1], args[2]);
  if ((args.size() == 2 || args.size() == 3) && args[0] == "picture")
    return picture(args[1], args.size() == 3 ? args[2] : "");
  if (args.size() == 3 && args[0] == "check") return check(args[1], args[2]);
  std::cerr << kUsage;
  return 2;
}
