// What a flush of the window's direct draws costs: waking the drawing workers for a run of no
// work, and a flush of a blended fill of a given size, drawn by the caller alone or shared,
// each after a gap in which the caller does other work (as between a frame's flushes).
//
//   build/draw_flush_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>

#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_draw_workers.h"

namespace {

using engine::sdl::SdlDirectDraw;
using engine::sdl::SdlDrawWorkers;

// The caller's other work between two flushes, about `micros` microseconds of it.
void Gap(int micros) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
  while (std::chrono::steady_clock::now() < until) {
  }
}

void Nothing(void*, int) {}

// A run of 12 empty parts on 3 workers, after a gap of range(0) microseconds.
void BM_WakeWorkers(benchmark::State& state) {
  SdlDrawWorkers workers(3);
  const int gap = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Gap(gap);
    const auto start = std::chrono::steady_clock::now();
    workers.Run(12, &Nothing, nullptr);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// A flush of one blended fill of range(0) pixels on a 960 x 560 surface, after a gap of 100
// microseconds; range(1) 1 shares every flush between the caller and 3 workers, 0 draws it alone.
void BM_FlushBlendFill(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 560, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    state.SkipWithError("no surface");
    return;
  }
  {
    SdlDirectDraw draw(surface, state.range(1) ? 3 : 0);
    draw.SetShareAlways(state.range(1) != 0);
    const int pixels = static_cast<int>(state.range(0));
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(pixels))));
    const SDL_Rect rect{10, 10, std::min(side, 940), std::max(1, pixels / std::min(side, 940))};
    for (auto _ : state) {
      Gap(100);
      const auto start = std::chrono::steady_clock::now();
      draw.BlendFill(rect, {200, 100, 50, 128});
      draw.Flush();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(BM_WakeWorkers)->Arg(0)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushBlendFill)
    ->ArgsProduct({{4096, 16384, 32768, 65536, 131072, 262144}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
