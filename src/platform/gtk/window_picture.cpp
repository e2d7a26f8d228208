/*
 * Decides a layered window's outline from its composed pixels: whether its pixels shape it at all,
 * which pixels are opaque enough to show, and, without a compositor, how to turn the picture into
 * pixels that are either fully opaque or fully transparent. Pixels are 32-bit, with alpha in the
 * top byte and premultiplied colour below it.
 */
#include "platform/gtk/window_picture.h"

#include <algorithm>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace kavro::gtk {

bool ShapedByPixels(HWND hwnd) {
  if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return false;
  // Per-pixel alpha is enough on its own; otherwise only a colour key shapes the window, and a
  // failed query counts as unshaped.
  if (platform::HasPerPixelAlpha(hwnd)) return true;
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;
  return GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags) && (flags & LWA_COLORKEY);
}

RegionPtr VisibleRegion(const platform::PixelBuffer& pixels, std::uint32_t min_alpha) {
  // Rows whose runs repeat the previous row's grow those rectangles instead of
  // adding new ones: soft-edged windows are mostly such rows.
  std::vector<cairo_rectangle_int_t> rects;
  std::vector<cairo_rectangle_int_t> row_runs, previous_runs;
  std::size_t previous_start = 0;
  for (int y = 0; y < pixels.height; ++y) {
    const std::uint32_t* row = pixels.Row(y);
    row_runs.clear();
    int x = 0;
    while (x < pixels.width) {
      while (x < pixels.width && (row[x] >> 24) < min_alpha) ++x;
      const int start = x;
      while (x < pixels.width && (row[x] >> 24) >= min_alpha) ++x;
      if (x > start) row_runs.push_back({start, y, x - start, 1});
    }
    // Rows match when their runs agree in count, start and width: two rows that each have one run
    // at x=2 of width 5 give one rectangle of height 2. An empty row never matches, and it clears
    // the previous runs.
    const bool same = !previous_runs.empty() && row_runs.size() == previous_runs.size() &&
                      std::equal(row_runs.begin(), row_runs.end(), previous_runs.begin(),
                                 [](const auto& a, const auto& b) { return a.x == b.x && a.width == b.width; });
    if (same) {
      for (std::size_t i = 0; i < row_runs.size(); ++i) ++rects[previous_start + i].height;
      continue;
    }
    previous_start = rects.size();
    rects.insert(rects.end(), row_runs.begin(), row_runs.end());
    previous_runs.swap(row_runs);
  }
  return RegionPtr(cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size())));
}

void Unblend(platform::PixelBuffer& pixels) {
  for (std::uint32_t& p : pixels.pixels) {
    const std::uint32_t a = p >> 24;
    if (a < kUnblendedMinAlpha) {
      p = 0;
    } else if (a < 255) {
      const auto channel = [&](int shift) {
        // Rounded division undoes the premultiplication: a=128 and channel 64 give (16320+64)/128
        // = 128.
        return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
      };
      p = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
}

}  // namespace kavro::gtk
