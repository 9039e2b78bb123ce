// settings-header: the comment header of a new window settings file, which names every key of the
// file with its values and help, as the game writes it; the manual page's FILES section lists
// the keys from it (man-page).
//   settings-header OUT
#include <fstream>
#include <iostream>

#include "host/support/window_settings_keys.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: settings-header OUT\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << host::settingsHeader();
  if (!out.flush()) {
    std::cerr << "settings-header: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
