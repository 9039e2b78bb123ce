#include "host/support/screen_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/support/png_writer.h"
#include "pc/host_api.h"

namespace host {

namespace {

constexpr int kTextRows = 25;
constexpr int kMaxPrintNumber = 99999;

std::vector<uint32_t> renderCurrentFrame(pc::FrameSize& size) {
  std::vector<uint32_t> rgb(static_cast<size_t>(pc::kMaxFrameWidth) * pc::kMaxFrameHeight);
  size = pc::renderFrame(rgb.data());
  return rgb;
}

std::string printName(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "print-%03d.%s", number, extension);
  return name;
}

// Creates the next free print-NNN file for writing, never replacing one.
std::FILE* createPrintFile(bool text, std::string& name, std::string& error) {
  for (int n = 1; n <= kMaxPrintNumber; ++n) {
    std::string txt = printName(n, "txt"), png = printName(n, "png");
    std::error_code ec;
    if (std::filesystem::exists(txt, ec) || std::filesystem::exists(png, ec)) continue;
    name = text ? txt : png;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = "cannot print the screen to " + name + ": " + std::strerror(errno);
      return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      error = "cannot print the screen to " + name + ": " + std::strerror(errno);
      ::close(fd);
    }
    return file;
  }
  error = "cannot print the screen: every name up to " + printName(kMaxPrintNumber, "txt") +
          " is taken";
  return nullptr;
}

}  // namespace

bool writeScreenshot(const std::string& path, std::string& error) {
  pc::FrameSize size{};
  std::vector<uint32_t> rgb = renderCurrentFrame(size);
  return writePng(path, rgb.data(), size.width, size.height, error);
}

std::string printScreen(std::string& error) {
  bool text = pc::adapterMode() == pc::VideoMode::Text80x25;
  std::string name;
  std::FILE* file = createPrintFile(text, name, error);
  if (!file) return {};
  bool ok = true;
  std::string why;
  if (text) {
    for (int row = 0; row < kTextRows && ok; ++row) {
      std::string line = pc::textGridRowUtf8(row) + "\n";
      ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    if (!ok) why = std::strerror(errno);
  } else {
    pc::FrameSize size{};
    std::vector<uint32_t> rgb = renderCurrentFrame(size);
    ok = writePng(file, rgb.data(), size.width, size.height, why);
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    error = "cannot print the screen to " + name + ": " + why;
    return {};
  }
  return name;
}

}  // namespace host
