// What the skinned windows' drawing costs on a launcher-sized picture
// (1065 x 655): StretchBlt at the same size and enlarged by 24 pixels each
// way, and the image library's DrawImage of an RGBA picture into a zeroed
// bottom-up DIB section, as the translucent window composes its layer.
// Baseline: memcpy of the same number of bytes, measured in the same run.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstring>
#include <vector>

#include "memcpy_baseline.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiplus.h"
#include "platform/gdi/global_memory.h"

namespace {

constexpr int kWidth = 1065;
constexpr int kHeight = 655;
// 1065 × 655 × 4 = 2,790,300 bytes, one 32-bit picture at the launcher's size; the memcpy baseline
// copies this much, and every case reports it as bytes processed.
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;

void BM_BaselineMemcpy(benchmark::State& state) { kavro::bench::CopyBytes(state, kBytes); }
BENCHMARK(BM_BaselineMemcpy);

// A memory DC holding a bitmap filled with the stock gray brush, so that a blit reads defined
// pixels. The destructor deletes the DC before the bitmap, so the bitmap is no longer selected
// when it is deleted.
struct MemoryDc {
  MemoryDc(int w, int h) : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, w, h)) {
    SelectObject(dc, bitmap);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  ~MemoryDc() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HDC dc;
  HBITMAP bitmap;
};

// The source is always launcher-sized; StretchBlt scales only when `width` and `height` differ
// from it. ClobberMemory keeps the writes into `dst` from being dropped as unused.
void StretchTo(benchmark::State& state, int width, int height) {
  MemoryDc src(kWidth, kHeight), dst(width, height);
  for (auto _ : state) {
    StretchBlt(dst.dc, 0, 0, width, height, src.dc, 0, 0, kWidth, kHeight, SRCCOPY);
    benchmark::ClobberMemory();
  }
  // The count is the source picture's bytes, including for the enlarged case, so the throughput
  // figures compare with the memcpy baseline rather than with the pixels written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void BM_StretchBltSameSize(benchmark::State& state) { StretchTo(state, kWidth, kHeight); }
BENCHMARK(BM_StretchBltSameSize);

void BM_StretchBltEnlarged(benchmark::State& state) { StretchTo(state, kWidth + 24, kHeight + 24); }
BENCHMARK(BM_StretchBltEnlarged);

// A soft-edged RGBA picture, PNG-encoded and decoded the way the launcher's is.
std::vector<BYTE> PicturePng() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(s);
  cairo_pattern_t* g = cairo_pattern_create_radial(kWidth / 2.0, kHeight / 2.0, 100, kWidth / 2.0, kHeight / 2.0, 600);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.4, 0.8, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.6, 0.1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_destroy(cr);
  std::vector<BYTE> png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<BYTE>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return png;
}

void DrawImageInto(benchmark::State& state, const Gdiplus::Rect& rect) {
  ULONG_PTR token;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  std::vector<BYTE> png = PicturePng();
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, png.size());
  std::memcpy(block, png.data(), png.size());
  IStream* stream = nullptr;
  // With FALSE, releasing the stream leaves `block` allocated; it is freed at the end with
  // GlobalFree.
  CreateStreamOnHGlobal(block, FALSE, &stream);
  auto* image = new Gdiplus::Image(stream);
  stream->Release();

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  // A positive height makes the DIB bottom-up.
  info.bmiHeader.biHeight = kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  {
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    for (auto _ : state) {
      // Each draw starts from a zeroed, fully transparent layer instead of blending onto the last
      // result. The clearing stays out of the timing.
      state.PauseTiming();
      std::memset(bits, 0, kBytes);
      state.ResumeTiming();
      benchmark::DoNotOptimize(graphics.DrawImage(image, rect));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  delete image;
  GlobalFree(block);
  Gdiplus::GdiplusShutdown(token);
}

void BM_DrawImageSameSize(benchmark::State& state) { DrawImageInto(state, Gdiplus::Rect(0, 0, kWidth, kHeight)); }
BENCHMARK(BM_DrawImageSameSize);

// The enlarged layer: 24 pixels larger, centred, overflowing by 12 on every side.
void BM_DrawImageEnlarged(benchmark::State& state) {
  DrawImageInto(state, Gdiplus::Rect(-12, -12, kWidth + 24, kHeight + 24));
}
BENCHMARK(BM_DrawImageEnlarged);

}  // namespace

BENCHMARK_MAIN();
