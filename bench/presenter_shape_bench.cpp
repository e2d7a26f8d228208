// What shaping a mirrored launcher-sized window (1065 x 655) costs each time
// its pixels change: the region of its visible pixels, built from runs per
// row, for a soft-edged per-pixel-alpha picture with a hole and for a
// colour-keyed picture (key pixels already transparent) with a keyed band.
// Baseline: memcpy of the picture's bytes, measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>

#include "memcpy_baseline.h"
#include "platform/gtk/window_picture.h"

namespace {

using kavro::gtk::VisibleRegion;
using kavro::platform::PixelBuffer;

constexpr int kWidth = 1065;
constexpr int kHeight = 655;
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;

// Rounded corners of radius 40 with soft edges, and a 200 x 120 hole.
PixelBuffer SoftEdged() {
  PixelBuffer p(kWidth, kHeight, 0xFF3070A0u);
  constexpr double r = 40;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double cx = std::max({r - x, x + 1 - (kWidth - r), 0.0});
      const double cy = std::max({r - y, y + 1 - (kHeight - r), 0.0});
      const double coverage = std::clamp(r + 0.5 - std::hypot(cx, cy), 0.0, 1.0);
      if (coverage < 1.0) p.Row(y)[x] = static_cast<std::uint32_t>(coverage * 255) << 24;
      if (x >= 600 && x < 800 && y >= 400 && y < 520) p.Row(y)[x] = 0;
    }
  return p;
}

// Opaque, with key-coloured (now transparent) pixels in a band, a column and
// a diagonal pattern.
PixelBuffer Keyed() {
  PixelBuffer p(kWidth, kHeight, 0xFFECF0F6u);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (y > 500 || (x > 20 && x < 60) || (x + y) % 97 == 0) p.Row(y)[x] = 0;
  return p;
}

void BM_BaselineMemcpy(benchmark::State& state) { kavro::bench::CopyBytes(state, kBytes); }
BENCHMARK(BM_BaselineMemcpy);

void BM_ShapeSoftEdged(benchmark::State& state) {
  const PixelBuffer p = SoftEdged();
  for (auto _ : state) benchmark::DoNotOptimize(VisibleRegion(p));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ShapeSoftEdged);

void BM_ShapeColourKeyed(benchmark::State& state) {
  const PixelBuffer p = Keyed();
  for (auto _ : state) benchmark::DoNotOptimize(VisibleRegion(p));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ShapeColourKeyed);

}  // namespace

BENCHMARK_MAIN();
