/*
 * Streams samples to disk behind a header that is written twice. open reserves the space with a
 * header for zero samples, write appends and counts, and close goes back to the start and writes
 * the header again with the real count. write and close refuse to run without an open file.
 * Numbers are split into bytes by hand, low byte first, so the host's own byte order does not
 * matter.
 */
#include "host/support/wav_writer.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace host {

namespace {

constexpr size_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit: a file holds at most this many 16-bit samples.
constexpr uint64_t kMaxSamples = (0xFFFFFFFFull - kHeaderBytes) / 2;

void put16(uint8_t*& p, uint32_t v) {
  *p++ = static_cast<uint8_t>(v);
  *p++ = static_cast<uint8_t>(v >> 8);
}
// Low half first: 0x12345678 becomes 78 56 34 12.
void put32(uint8_t*& p, uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p, v >> 16);
}
void putTag(uint8_t*& p, const char* tag) {
  std::memcpy(p, tag, 4);
  p += 4;
}

void makeHeader(uint8_t (&h)[kHeaderBytes], int sampleRate, uint64_t samples) {
  uint32_t dataBytes = static_cast<uint32_t>(samples * 2);
  uint8_t* p = h;
  putTag(p, "RIFF");
  // This size leaves out the tag and itself, 8 of the 44 bytes: 100 samples give 200 data bytes
  // and 236 here.
  put32(p, 36 + dataBytes);
  putTag(p, "WAVE");
  putTag(p, "fmt ");
  put32(p, 16);                                     // size of the format chunk
  put16(p, 1);                                      // PCM
  put16(p, 1);                                      // mono
  put32(p, static_cast<uint32_t>(sampleRate));      // samples a second
  put32(p, static_cast<uint32_t>(sampleRate) * 2);  // bytes a second
  put16(p, 2);                                      // bytes a sample frame
  put16(p, 16);                                     // bits a sample
  putTag(p, "data");
  put32(p, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() {
  // Only releases the handle; the header's sizes are completed by close alone.
  if (file_) std::fclose(file_);
}

bool WavWriter::open(const std::string& path, int sampleRate, std::string& error) {
  path_ = path;
  samples_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  uint8_t header[kHeaderBytes];
  makeHeader(header, sampleRate, 0);
  if (std::fwrite(header, 1, kHeaderBytes, file_) != kHeaderBytes) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  sampleRate_ = sampleRate;
  return true;
}

bool WavWriter::write(const int16_t* samples, size_t count, std::string& error) {
  if (!file_) {
    error = "cannot write " + path_ + ": not open";
    return false;
  }
  // Tested before any byte goes out, so a refused call leaves the file and the count as they were.
  if (samples_ + count > kMaxSamples) {
    error = "cannot write " + path_ + ": the recording is too long for a WAV file";
    return false;
  }
  // Room for 2048 samples a round: 5000 go out as 2048, 2048 and 904.
  uint8_t bytes[4096];
  size_t done = 0;
  while (done < count) {
    size_t n = std::min(count - done, sizeof bytes / 2);
    uint8_t* p = bytes;
    for (size_t i = 0; i < n; ++i) put16(p, static_cast<uint16_t>(samples[done + i]));
    if (std::fwrite(bytes, 2, n, file_) != n) {
      error = "cannot write " + path_ + ": " + std::strerror(errno);
      return false;
    }
    done += n;
  }
  samples_ += count;
  return true;
}

bool WavWriter::close(std::string& error) {
  if (!file_) {
    error = "cannot write " + path_ + ": not open";
    return false;
  }
  uint8_t header[kHeaderBytes];
  makeHeader(header, sampleRate_, samples_);
  bool ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
            std::fwrite(header, 1, kHeaderBytes, file_) == kHeaderBytes;
  // Saved now because fclose may change errno, and the first failure is the one to report.
  int err = errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    err = errno;
  }
  file_ = nullptr;
  if (!ok) error = "cannot write " + path_ + ": " + std::strerror(err);
  return ok;
}

}  // namespace host
