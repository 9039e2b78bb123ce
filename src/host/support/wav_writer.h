// A mono 16-bit PCM WAV file written as the samples come; the sizes in the header are filled in
// when it is closed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace host {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Creates (or replaces) the file and writes a header. False with a one-line reason.
  bool open(const std::string& path, int sampleRate, std::string& error);
  bool write(const int16_t* samples, size_t count, std::string& error);
  // Completes the header. False if anything went wrong on the way.
  bool close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t samples_ = 0;
  int sampleRate_ = 0;
};

}  // namespace host
