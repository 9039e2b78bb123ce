// Shared pieces of the host tests: a scratch folder, running the headless host in this process on
// a small program of the test's own, and reading back the files a run writes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/support/options.h"
#include "support/files.h"
#include "support/json.h"
#include "support/png.h"

namespace hosttest {

using support::Json;
using support::readFile;
using support::readJsonFile;
using support::ScratchFolder;

// Runs `program` on the headless host with these options (headless is set), capturing standard
// error into `errors`. Returns the exit status.
int runHeadless(host::Options options, void (*program)(), std::string* errors = nullptr);

using Picture = support::Image;
// Reads a PNG; false (and a test failure) if it is not one.
bool readPng(const std::string& path, Picture& picture);

struct Sound {
  int sampleRate = 0, channels = 0, bits = 0;
  std::vector<int16_t> samples;
};
// Reads a 16-bit PCM WAV as this project writes it (the header fields are checked by the caller).
bool readWav(const std::string& path, Sound& sound);

}  // namespace hosttest
