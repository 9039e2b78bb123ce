// Frame rendering of each video mode from memory full of varied pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pc/adapter.h"
#include "pc/bios_video.h"
#include "pc/ports.h"
#include "pc/render.h"
#include "pc/video_memory.h"

namespace {

// Fills video memory with a pseudo-random pattern (a fixed linear congruential sequence), so no
// table lookup is the same twice in a row.
uint8_t nextByte(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<uint8_t>(seed >> 24);
}

void fillEga() {
  pc::biosSetVideoMode(0x10);
  uint32_t seed = 1;
  for (int p = 0; p < 4; ++p) {
    pc::outPortWord(0x3C4, static_cast<uint16_t>((1 << p) << 8 | 0x02));
    for (int o = 0; o < 65536; ++o) pc::storeVideoByte(0xA000, static_cast<uint16_t>(o), nextByte(seed));
  }
  pc::outPortWord(0x3C4, 0x0F02);
}

void renderLoop(benchmark::State& state) {
  std::vector<uint32_t> frame(pc::kMaxFrameWidth * pc::kMaxFrameHeight);
  for (auto _ : state) {
    pc::FrameSize size = pc::renderFrame(frame.data());
    benchmark::DoNotOptimize(size);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  const pc::FrameSize size = pc::currentFrameSize();
  state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void BM_RenderMode10h(benchmark::State& state) {
  fillEga();
  renderLoop(state);
}
BENCHMARK(BM_RenderMode10h);

// During a slide the start address makes some lines wrap around the end of the planes.
void BM_RenderMode10hSliding(benchmark::State& state) {
  fillEga();
  constexpr uint16_t start = 65536 - 14000;
  pc::outPortWord(0x3D4, static_cast<uint16_t>((start & 0xFF00) | 0x0C));
  pc::outPortWord(0x3D4, static_cast<uint16_t>((start & 0x00FF) << 8 | 0x0D));
  renderLoop(state);
}
BENCHMARK(BM_RenderMode10hSliding);

void BM_RenderMode6(benchmark::State& state) {
  pc::biosSetVideoMode(0x06);
  uint32_t seed = 2;
  for (int o = 0; o < 16384; ++o) pc::storeVideoByte(0xB800, static_cast<uint16_t>(o), nextByte(seed));
  renderLoop(state);
}
BENCHMARK(BM_RenderMode6);

void BM_RenderMode3(benchmark::State& state) {
  pc::biosSetVideoMode(0x03);
  uint32_t seed = 3;
  for (int o = 0; o < 4000; ++o) pc::storeVideoByte(0xB800, static_cast<uint16_t>(o), nextByte(seed));
  pc::biosSetCursor(12, 40);
  renderLoop(state);
}
BENCHMARK(BM_RenderMode3);

}  // namespace
