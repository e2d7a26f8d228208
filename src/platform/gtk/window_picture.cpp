#include "platform/gtk/window_picture.h"

#include <algorithm>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace kavro::gtk {
namespace {

using platform::PixelBuffer;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

SurfacePtr SurfaceOver(PixelBuffer& pixels) {
  return SurfacePtr(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.pixels.data()),
                                                        CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                                        pixels.width * 4));
}

// Children bottom-most first, which is the order they are painted in.
std::vector<HWND> ChildrenBottomUp(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return {children.rbegin(), children.rend()};
}

// Paints the visible children of `parent` over the picture, whose (0, 0) lies
// at `origin` on the screen.
void PaintChildren(cairo_t* cr, HWND parent, POINT origin) {
  RECT client{};
  GetClientRect(parent, &client);
  POINT client_origin{0, 0};
  ClientToScreen(parent, &client_origin);
  for (HWND child : ChildrenBottomUp(parent)) {
    if (!IsWindowVisible(child)) continue;
    PixelBuffer* pixels = platform::WindowPixels(child);
    RECT r{};
    GetWindowRect(child, &r);
    cairo_save(cr);
    cairo_rectangle(cr, client_origin.x - origin.x, client_origin.y - origin.y, client.right, client.bottom);
    cairo_clip(cr);
    if (pixels && pixels->width > 0 && pixels->height > 0) {
      SurfacePtr surface = SurfaceOver(*pixels);
      cairo_set_source_surface(cr, surface.get(), r.left - origin.x, r.top - origin.y);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_paint(cr);
    }
    PaintChildren(cr, child, origin);
    cairo_restore(cr);
  }
}

}  // namespace

Layering LayeringOf(HWND hwnd) {
  Layering layering;
  if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return layering;
  if (platform::HasPerPixelAlpha(hwnd)) {
    layering.per_pixel_alpha = true;
    return layering;
  }
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags)) {
    layering.color_key = (flags & LWA_COLORKEY) != 0;
    layering.key = key;
    if (flags & LWA_ALPHA) layering.alpha = alpha;
  }
  return layering;
}

void ComposeWindow(HWND hwnd, PixelBuffer& out) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (out.width != width || out.height != height) out = PixelBuffer(width, height);
  if (out.pixels.empty()) return;
  const PixelBuffer* own = platform::WindowPixels(hwnd);
  if (own && own->width == width && own->height == height) {
    out.pixels = own->pixels;
  } else {
    std::fill(out.pixels.begin(), out.pixels.end(), 0u);
  }
  if (!GetWindow(hwnd, GW_CHILD)) return;
  SurfacePtr surface = SurfaceOver(out);
  cairo_t* cr = cairo_create(surface.get());
  PaintChildren(cr, hwnd, POINT{r.left, r.top});
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
}

void ApplyLayering(PixelBuffer& pixels, const Layering& layering) {
  const std::uint32_t key = (static_cast<std::uint32_t>(GetRValue(layering.key)) << 16) |
                            (static_cast<std::uint32_t>(GetGValue(layering.key)) << 8) | GetBValue(layering.key);
  const std::uint32_t a = layering.alpha;
  for (std::uint32_t& p : pixels.pixels) {
    if (!layering.per_pixel_alpha) p |= 0xFF000000u;
    if (layering.color_key && (p & 0x00FFFFFFu) == key) p = 0;
    if (a < 255 && p) {
      const std::uint32_t ch[4] = {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      p = 0;
      for (std::uint32_t c : ch) p = (p << 8) | ((c * a + 127) / 255);
    }
  }
}

RegionPtr VisibleRegion(const PixelBuffer& pixels) {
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
      while (x < pixels.width && (row[x] >> 24) == 0) ++x;
      const int start = x;
      while (x < pixels.width && (row[x] >> 24) != 0) ++x;
      if (x > start) row_runs.push_back({start, y, x - start, 1});
    }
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

}  // namespace kavro::gtk
