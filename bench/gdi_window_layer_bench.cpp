// What a launcher-sized layered window costs (1065 x 655): UpdateLayeredWindow
// from a 32-bit DIB section with per-pixel alpha, and composing the screen
// picture with that window and a key-colour dialog of 420 x 200 over it.
// Baseline: memcpy of the layer's bytes, measured in the same run.
#include <benchmark/benchmark.h>

#include "memcpy_baseline.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/layered_window.h"
#include "platform/gdi/screen_picture.h"
#include "platform/gdi/window_dc.h"

namespace {

constexpr int kWidth = 1065;
constexpr int kHeight = 655;
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;

// Runs the plain copy of the layer's 2,790,300 bytes (1065 x 655 x 4), the figure the two window
// benchmarks are read against.
void BM_BaselineMemcpy(benchmark::State& state) { kavro::bench::CopyBytes(state, kBytes); }
BENCHMARK(BM_BaselineMemcpy);

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// A per-pixel-alpha window holding a half-transparent layer, and a
// key-colour window over part of it.
struct Scene {
  Scene() {
    kavro::platform::ResetWindowManager();
    kavro::platform::SetScreen({1280, 800, {0, 0, 1280, 760}});
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = u"KavroLayerBench";
    RegisterClassExW(&wc);
    layer = CreateWindowExW(WS_EX_LAYERED, u"KavroLayerBench", u"", WS_POPUP | WS_VISIBLE, 100, 70, kWidth, kHeight,
                            nullptr, nullptr, nullptr, nullptr);
    BITMAPINFO info{};
    // The negative height makes the DIB top-down, so row 0 of `bits` is the window's top row; 32
    // bits per pixel leaves a byte for alpha.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The top byte 0x80 is each pixel's alpha, so the whole layer is about half transparent.
    std::fill_n(static_cast<std::uint32_t*>(bits), std::size_t{kWidth} * kHeight, 0x80336699u);
    // The DIB must stay selected into `dc` for Update to read it; the old object is kept so the
    // destructor can put it back before deleting the DIB.
    previous = SelectObject(dc, dib);
    // Gives the layer its pixels once, so ComposeScreen has them in its picture.
    Update();
    keyed = CreateWindowExW(WS_EX_LAYERED, u"KavroLayerBench", u"", WS_POPUP | WS_VISIBLE, 400, 420, 420, 200, nullptr,
                            nullptr, nullptr, nullptr);
    // With LWA_COLORKEY alone, pixels of this colour become transparent and the alpha argument is
    // not used.
    SetLayeredWindowAttributes(keyed, RGB(92, 92, 92), 0, LWA_COLORKEY);
    HDC window = GetDC(keyed);
    HBRUSH key = CreateSolidBrush(RGB(92, 92, 92));
    RECT all{0, 0, 420, 200};
    // Every client pixel gets the key colour, so the whole dialog is keyed out.
    FillRect(window, &all, key);
    DeleteObject(key);
    ReleaseDC(keyed, window);
  }
  ~Scene() {
    SelectObject(dc, previous);
    DeleteObject(dib);
    DeleteDC(dc);
    kavro::platform::ResetWindowManager();
  }
  BOOL Update() {
    // A constant alpha of 255 leaves each pixel's own alpha as the only blend factor.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT from{0, 0};
    SIZE size{kWidth, kHeight};
    return UpdateLayeredWindow(layer, nullptr, nullptr, &size, dc, &from, 0, &blend, ULW_ALPHA);
  }
  HWND layer = nullptr, keyed = nullptr;
  HDC dc = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ previous = nullptr;
};

void BM_UpdateLayeredWindow(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Update());
  // The layer's byte count is reported for each benchmark, so its throughput can be compared with
  // the memcpy baseline.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_UpdateLayeredWindow);

void BM_ComposeScreen(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(kavro::gdi::ComposeScreen());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ComposeScreen);

}  // namespace

BENCHMARK_MAIN();
