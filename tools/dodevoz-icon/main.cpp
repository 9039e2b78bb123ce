// dodevoz-icon: the game's icon as PNG files, drawn with the game's own glyphs at build time.
//   dodevoz-icon SIZE OUT.png        one icon of SIZE x SIZE pixels
//   dodevoz-icon --all FOLDER        every standard size, as FOLDER/SIZExSIZE.png
//   dodevoz-icon --table SIZE OUT.cpp   one icon as a C++ table of pixels, for the window
//   dodevoz-icon --sizes             the standard sizes, one a line
// Exit status 0 when written, 1 when a file cannot be written, 2 for a wrong command line.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/support/png_writer.h"
#include "icon_picture.h"

namespace {

const char kUsage[] =
    "usage: dodevoz-icon SIZE OUT.png\n"
    "       dodevoz-icon --all FOLDER\n"
    "       dodevoz-icon --table SIZE OUT.cpp\n"
    "       dodevoz-icon --sizes\n"
    "Draws the game's icon, balls over letters of the board, with the game's own glyphs.\n"
    "SIZE is 16 to 1024 pixels; --all writes every standard size (16, 32, 48, 64, 128, 192, 256,\n"
    "512) as FOLDER/SIZExSIZE.png.\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// SIZE as a whole number in range, or 0.
int parseSize(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < icon::kSmallestSize ||
      value > icon::kLargestSize)
    return 0;
  return int(value);
}

int writeIcon(int size, const std::string& path) {
  const icon::Picture pic = icon::drawIcon(size);
  std::string error;
  if (!host::writePng(path, pic.pixels.data(), pic.width, pic.height, error)) {
    std::fprintf(stderr, "dodevoz-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int writeTable(int size, const std::string& path) {
  const icon::Picture pic = icon::drawIcon(size);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "dodevoz-icon: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
  }
  std::fprintf(
      file,
      "// Made by dodevoz-icon: the game's icon, %d x %d pixels, 0x00RRGGBB, rows top to bottom.\n"
      "#include \"icon_table.h\"\n\n"
      "namespace icon {\n\n"
      "const int kTableSize = %d;\n"
      "const uint32_t kTablePixels[] = {\n",
      size, size, size);
  for (size_t i = 0; i < pic.pixels.size(); ++i)
    std::fprintf(file, "%s0x%06X,%s", i % 8 == 0 ? "    " : "", unsigned(pic.pixels[i]),
                 i % 8 == 7 ? "\n" : " ");
  std::fputs("};\n\n}  // namespace icon\n", file);
  const bool ok = std::ferror(file) == 0;
  if (std::fclose(file) != 0 || !ok) {
    std::fprintf(stderr, "dodevoz-icon: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--sizes") == 0) {
    for (int size : icon::standardSizes()) std::printf("%d\n", size);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--all") == 0) {
    for (int size : icon::standardSizes()) {
      const std::string path =
          std::string(argv[2]) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
      if (const int status = writeIcon(size, path); status != 0) return status;
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--table") == 0) {
    const int size = parseSize(argv[2]);
    return size ? writeTable(size, argv[3]) : usage();
  }
  if (argc == 3 && argv[1][0] != '-') {
    const int size = parseSize(argv[1]);
    return size ? writeIcon(size, argv[2]) : usage();
  }
  return usage();
}
