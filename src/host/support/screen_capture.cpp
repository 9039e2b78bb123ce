/*
 * Renders the current frame into memory and saves it through writePng, or, for a printout in text
 * mode, writes the screen's rows as text. A screenshot goes to a path the caller names, while a
 * printout takes the next free numbered name in the current folder.
 */
#include "host/support/screen_capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/support/numbered_file.h"
#include "host/support/png_writer.h"
#include "pc/host_api.h"

namespace host {

namespace {

constexpr int kTextRows = 25;

std::vector<uint32_t> renderCurrentFrame(pc::FrameSize& size) {
  // Room for the largest frame, as the size is known only after rendering; writePng then reads
  // just the width and height returned.
  std::vector<uint32_t> rgb(static_cast<size_t>(pc::kMaxFrameWidth) * pc::kMaxFrameHeight);
  size = pc::renderFrame(rgb.data());
  return rgb;
}

}  // namespace

bool writeScreenshot(const std::string& path, std::string& error) {
  pc::FrameSize size{};
  std::vector<uint32_t> rgb = renderCurrentFrame(size);
  return writePng(path, rgb.data(), size.width, size.height, error);
}

std::string printScreen(std::string& error) {
  bool text = pc::adapterMode() == pc::VideoMode::Text80x25;
  std::string name, why;
  std::FILE* file = createNumberedFile("print", {"txt", "png"}, text ? "txt" : "png", name, why);
  if (!file) {
    // An empty name here means that no number was free, so there is no file to blame.
    error = name.empty() ? "cannot print the screen: every name up to " +
                               numberedName("print", kMaxFileNumber, "txt") + " is taken"
                         : "cannot print the screen to " + name + ": " + why;
    return {};
  }
  bool ok = true;
  if (text) {
    for (int row = 0; row < kTextRows && ok; ++row) {
      std::string line = pc::textGridRowUtf8(row) + "\n";
      // A short write ends the loop, and errno is read before fclose can change it.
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
