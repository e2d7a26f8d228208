// What the skinned dialog frame costs: one whole non-client repaint
// (WM_NCPAINT) of a window maximised on the 1920 x 1080 screen: the caption
// strip stretched over 1936 x 34 pixels, the icon, the caption text and the
// caption buttons. Baseline: memcpy of the caption strip's bytes, measured in
// the same run; report the repaint as a ratio to it.
#include <benchmark/benchmark.h>

#include "app/launcher_settings.h"
#include "memcpy_baseline.h"
#include "platform/core/window_manager.h"
#include "skin/skin_dialog_base.h"

namespace {

// The strip of a maximised window: its width and the caption's 23 rows plus
// the 8 above the screen and 3 more.
constexpr int kStripWidth = 1936;
constexpr int kStripHeight = 34;

void BM_BaselineMemcpyCaptionStrip(benchmark::State& state) {
  kavro::bench::CopyBytes(state, std::size_t{kStripWidth} * kStripHeight * 4);
}
BENCHMARK(BM_BaselineMemcpyCaptionStrip);

class Frame : public CSkinDialogBase {
 public:
  Frame() : CSkinDialogBase(130) {}
};

void BM_NcPaintMaximized(benchmark::State& state) {
  kavro::platform::ResetWindowManager();
  LauncherSettings.serverName = u"S1";
  {
    Frame frame;
    frame.Create(130);
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    kavro::platform::PumpMessages();
    for (auto _ : state) {
      frame.SendMessage(WM_NCPAINT, 1, 0);
      benchmark::ClobberMemory();
    }
  }
  LauncherSettings.serverName = u"";
  kavro::platform::ResetWindowManager();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::size_t{kStripWidth} * kStripHeight * 4));
}
BENCHMARK(BM_NcPaintMaximized)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
