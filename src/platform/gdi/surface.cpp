/*
 * Implements the pixel-level helpers declared for Surface: an overlap test on the memory two views
 * span, cairo drawing onto a view of either row order or depth, and forcing alpha to opaque.
 * DrawWithCairo draws in place when the rows are 32-bit and top-down; otherwise it round-trips
 * through a top-down 32-bit copy. Both drawing paths honour a cairo clip region.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/objects.h"

namespace kavro::gdi::detail {

// The span runs from the lower of the first and last row starts to the higher one plus one row's
// bytes, so negative strides work. Example: top=1000, stride=-40, height=3, width=10, 32-bit gives
// [920, 1040).
bool Surface::Overlaps(const Surface& other) const {
  if (Empty() || other.Empty()) return false;
  auto span = [](const Surface& s) {
    BYTE* a = s.Row(0);
    BYTE* b = s.Row(s.height - 1);
    return std::pair{std::min(a, b), std::max(a, b) + s.width * (s.bitsPerPixel / 8)};
  };
  auto [a0, a1] = span(*this);
  auto [b0, b1] = span(other);
  return a0 < b1 && b0 < a1;
}

namespace {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void ClipTo(cairo_t* cr, const cairo_region_t* clip) {
  int n = cairo_region_num_rectangles(clip);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
}

}  // namespace

void DrawWithCairo(const Surface& surface, const cairo_region_t* clip, const RECT& bounds,
                   const std::function<void(cairo_t*)>& draw) {
  if (surface.Empty()) return;
  // Clamps the bounds to the surface so the copy loops never index outside it.
  RECT b{std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0), std::min<LONG>(bounds.right, surface.width),
         std::min<LONG>(bounds.bottom, surface.height)};
  if (b.left >= b.right || b.top >= b.bottom) return;

  // cairo image surfaces need a positive stride and 4-byte pixels, so only this case can be
  // wrapped directly.
  if (surface.Is32() && surface.stride > 0) {
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> cs(cairo_image_surface_create_for_data(
        surface.top, CAIRO_FORMAT_ARGB32, surface.width, surface.height, static_cast<int>(surface.stride)));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(cs.get()));
    cairo_rectangle(cr.get(), b.left, b.top, b.right - b.left, b.bottom - b.top);
    cairo_clip(cr.get());
    ClipTo(cr.get(), clip);
    draw(cr.get());
    // Flushing before the surface is destroyed makes cairo's pending output land in the memory.
    cairo_surface_flush(cs.get());
    return;
  }

  // Bottom-up or 24-bit rows: draw on a top-down 32-bit copy of the bounds,
  // then write it back inside the clip.
  int w = b.right - b.left, h = b.bottom - b.top;
  platform::PixelBuffer copy(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) copy.Row(y)[x] = surface.Get(b.left + x, b.top + y);
  {
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> cs(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(copy.pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(cs.get()));
    // Shifts user space so that draw sees surface coordinates even though the copy starts at b.
    cairo_translate(cr.get(), -b.left, -b.top);
    ClipTo(cr.get(), clip);
    draw(cr.get());
    cairo_surface_flush(cs.get());
  }
  // Only the rectangles ForEachRect yields for clip and b are copied back, so pixels outside the
  // clip stay untouched.
  ForEachRect(clip, b, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) surface.Set(x, y, copy.Row(y - b.top)[x - b.left]);
  });
}

void ForceOpaque(const Surface& surface, const cairo_region_t* clip, const RECT& rect) {
  // 24-bit pixels have no alpha byte; Get already reports them as opaque.
  if (surface.Empty() || !surface.Is32()) return;
  ForEachRect(clip, rect, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = surface.Row32(y);
      for (int x = r.left; x < r.right; ++x) row[x] |= kOpaque;
    }
  });
}

}  // namespace kavro::gdi::detail
