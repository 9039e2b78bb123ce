/*
 * Runs a test's program on the headless host within the test process, and reads back the PNG and
 * WAV files a run leaves. Both readers record a non-fatal test failure and return false on a bad
 * file, so callers must check the result before using it.
 */
#include "host_test_support.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "host/headless/headless_host.h"

namespace hosttest {

int runHeadless(host::Options options, void (*program)(), std::string* errors) {
  options.headless = true;
  testing::internal::CaptureStderr();
  int status = host::runHeadless(options, program);
  std::string captured = testing::internal::GetCapturedStderr();
  if (errors) *errors = captured;
  return status;
}

bool readPng(const std::string& path, Picture& picture) {
  std::string error;
  if (support::readPng(path, picture, &error)) return true;
  ADD_FAILURE() << path << ": " << error;
  return false;
}

namespace {
// Goes from the highest byte down: 80 BB 00 00 becomes 0xBB, then 0xBB80, which is 48000. The
// unsigned cast stops bytes from 0x80 up being sign-extended over the others.
uint32_t le(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}
}  // namespace

bool readWav(const std::string& path, Sound& sound) {
  std::string s = readFile(path);
  // The size test must come first: the later compares and header reads rely on 44 bytes being
  // there.
  if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0 ||
      s.compare(12, 4, "fmt ") != 0 || s.compare(36, 4, "data") != 0) {
    ADD_FAILURE() << path << " is not a plain WAV file";
    return false;
  }
  EXPECT_EQ(le(s, 4, 4), s.size() - 8) << "RIFF size";
  EXPECT_EQ(le(s, 20, 2), 1u) << "PCM";
  sound.channels = static_cast<int>(le(s, 22, 2));
  sound.sampleRate = static_cast<int>(le(s, 24, 4));
  sound.bits = static_cast<int>(le(s, 34, 2));
  uint32_t dataBytes = le(s, 40, 4);
  EXPECT_EQ(dataBytes, s.size() - 44) << "data size";
  sound.samples.resize(dataBytes / 2);
  for (size_t i = 0; i < sound.samples.size(); ++i)
    sound.samples[i] = static_cast<int16_t>(le(s, 44 + 2 * i, 2));
  return true;
}

}  // namespace hosttest
