// What the skinned windows cost: composing the translucent launcher layer
// (1065 x 655, the picture at its own size and enlarged in maximised mode)
// and building an image button's region from its bitmap (a 119 x 40 portal
// plate and a launcher-sized picture). Baseline: memcpy of the same pixel
// bytes, measured in the same run; report each as a ratio to it.
#include <benchmark/benchmark.h>

#include <memory>

#include "memcpy_baseline.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/device_context.h"
#include "platform/res/templates.h"
#include "skin/bitmap_drawing.h"
#include "skin/skin_images.h"
#include "skin/translucent_dialog.h"

namespace {

constexpr int kWidth = 1065;
constexpr int kHeight = 655;
constexpr UINT kTemplate = 9107;

void BM_BaselineMemcpyLayer(benchmark::State& state) {
  kavro::bench::CopyBytes(state, std::size_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_BaselineMemcpyLayer);

void BM_BaselineMemcpyPlate(benchmark::State& state) { kavro::bench::CopyBytes(state, std::size_t{119} * 40 * 4); }
BENCHMARK(BM_BaselineMemcpyPlate);

class Layer : public CTranslucentDialog {
 public:
  Layer() : CTranslucentDialog(kTemplate, nullptr) {}
  void SetMaximized(bool on) { SendMessage(WM_SET_MAXIMIZED_MODE, on ? 1 : 0); }

 protected:
  CStandardDialog* CreateCompanion() override { return nullptr; }
  void OnInitLayer() override {}
};

void Compose(benchmark::State& state, bool maximized) {
  kavro::platform::ResetWindowManager();
  kavro::res::DialogTemplate tmpl;
  tmpl.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  tmpl.cx = 100;
  tmpl.cy = 60;
  tmpl.font_face = u"MS Shell Dlg";
  tmpl.point_size = 8;
  kavro::res::RegisterDialogTemplate(kTemplate, tmpl);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  {
    Layer layer;
    layer.Create(kTemplate, nullptr);
    layer.SetMaximized(maximized);
    for (auto _ : state) {
      layer.UpdateLayer();
      benchmark::ClobberMemory();
    }
  }
  Gdiplus::GdiplusShutdown(token);
  kavro::platform::ResetWindowManager();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::size_t{kWidth} * kHeight * 4));
}

void BM_UpdateLayer(benchmark::State& state) { Compose(state, false); }
BENCHMARK(BM_UpdateLayer)->Unit(benchmark::kMicrosecond);

void BM_UpdateLayerMaximized(benchmark::State& state) { Compose(state, true); }
BENCHMARK(BM_UpdateLayerMaximized)->Unit(benchmark::kMicrosecond);

void RegionOf(benchmark::State& state, HBITMAP bitmap, std::size_t bytes) {
  for (auto _ : state) {
    HRGN region = CreateRegionFromBitmap(bitmap);
    benchmark::DoNotOptimize(region);
    DeleteObject(region);
  }
  DeleteObject(bitmap);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_RegionPortalPlate(benchmark::State& state) {
  RegionOf(state, LoadBitmapW(nullptr, MAKEINTRESOURCEW(174)), std::size_t{119} * 40 * 4);
}
BENCHMARK(BM_RegionPortalPlate)->Unit(benchmark::kMicrosecond);

// The launcher picture with its see-through pixels in the key colour: a soft,
// irregular outline of many runs.
void BM_RegionLauncherSized(benchmark::State& state) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  std::unique_ptr<Gdiplus::Image> image(LoadImageResource(185, u"PNG"));
  kavro::platform::PixelBuffer pixels = image->Pixels();
  Gdiplus::GdiplusShutdown(token);
  for (auto& p : pixels.pixels) p = (p >> 24) < 128 ? 0xFF5C5C5Cu : (p | 0xFF000000u);
  RegionOf(state, kavro::gdi::CreateBitmapFromPixels(pixels), std::size_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_RegionLauncherSized)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
