/*
 * Replaces the file at the given path with the machine's current JSON.
 */
#include "host/support/state_file.h"

#include <fstream>

#include "host/support/printable.h"
#include "pc/host_api.h"

namespace host {

bool writeStateFile(const std::string& path, std::string& error) {
  const std::string json = pc::machineStateJson();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << json;
  // Closing flushes the buffer, so the test below sees late errors too.
  out.close();
  if (!out) {
    error = "cannot write " + printable(path);
    return false;
  }
  return true;
}

}  // namespace host
