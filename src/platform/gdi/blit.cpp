// Blits and fills. Nearest-neighbour stretching (the platform's default
// modes) and the copies run as plain loops over the clip rectangles; the
// HALFTONE mode goes through cairo's bilinear filter.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/compose.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

using namespace kavro::gdi::detail;

namespace {

using Pixel = std::uint32_t;
// The colour bits of a pixel without alpha. Masking with it makes two pixels compare equal on RGB
// alone.
constexpr Pixel kColorMask = 0x00FFFFFFu;

// What a raster operation makes of a source and a destination pixel.
struct RasterOp {
  // Only the rops listed in Supported are ever stored here, since StretchBlt checks before
  // building one.
  DWORD rop = SRCCOPY;
  Pixel pattern = 0;
  bool NeedsSource() const {
    // DSTINVERT, PATCOPY, BLACKNESS and WHITENESS read no source, so Prepare accepts a missing
    // source context for them.
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY;
  }
  static bool Supported(DWORD rop) {
    switch (rop) {
      case SRCCOPY:
      case SRCPAINT:
      case SRCAND:
      case SRCINVERT:
      case NOTSRCCOPY:
      case DSTINVERT:
      case PATCOPY:
      case BLACKNESS:
      case WHITENESS:
        return true;
      default:
        return false;
    }
  }
  // Every result except SRCCOPY and PATCOPY is forced opaque: the bitwise combination covers
  // colour bits only. SRCCOPY keeps the source alpha, and PATCOPY returns the pattern as built.
  Pixel operator()(Pixel s, Pixel d) const {
    switch (rop) {
      case SRCCOPY:
        return s;
      case SRCPAINT:
        return kOpaque | ((s | d) & kColorMask);
      case SRCAND:
        return kOpaque | ((s & d) & kColorMask);
      case SRCINVERT:
        return kOpaque | ((s ^ d) & kColorMask);
      case NOTSRCCOPY:
        return kOpaque | (~s & kColorMask);
      case DSTINVERT:
        return kOpaque | (~d & kColorMask);
      case PATCOPY:
        return pattern;
      case BLACKNESS:
        return kOpaque;
      default:
        return kOpaque | kColorMask;  // WHITENESS
    }
  }
};

// A source that may alias the destination is first copied aside.
struct SourceCopy {
  // Holds a snapshot of the source when it shares memory with the destination. It must outlive the
  // Blit whose s points into it.
  kavro::platform::PixelBuffer pixels;
  Surface View() {
    return Surface{reinterpret_cast<BYTE*>(pixels.pixels.data()), static_cast<std::ptrdiff_t>(pixels.width) * 4,
                   pixels.width, pixels.height, 32};
  }
};

// Column (or row) of the source sampled by each destination column: the
// source pixel under the destination pixel's centre.
std::vector<int> SampleMap(int destStart, int destSize, int srcStart, int srcSize, int from, int to) {
  // Maps each destination index in [from, to) to a source index, indexed from 0 at `from`.
  std::vector<int> map(static_cast<std::size_t>(to - from));
  for (int i = from; i < to; ++i) {
    std::int64_t k = i - destStart;
    // The centre of destination pixel k sits at k + 0.5, scaled by srcSize / destSize and
    // truncated. For 4 destination pixels from 2 source pixels: 2/8, 6/8, 10/8, 14/8 give 0, 0, 1,
    // 1.
    map[static_cast<std::size_t>(i - from)] =
        srcStart + static_cast<int>((2 * k + 1) * srcSize / (2 * static_cast<std::int64_t>(destSize)));
  }
  return map;
}

struct Blit {
  // The fields are filled by Prepare; s stays empty when the rop needs no source.
  DcObject* dst = nullptr;
  Surface d;
  RegionPtr clip;
  RECT destRect;  // surface coordinates of the destination
  Surface s;      // empty when the operation takes no source
  RECT srcRect;   // surface coordinates of the source
};

void Finish(Blit& b) {
  // On an opaque target, alpha bits written by the blit are reset within the clipped destination.
  if (b.dst->OpaqueTarget()) ForceOpaque(b.d, b.clip.get(), b.destRect);
  cairo_rectangle_int_t ext;
  cairo_region_t* touched = cairo_region_copy(b.clip.get());
  cairo_rectangle_int_t dr{b.destRect.left, b.destRect.top, b.destRect.right - b.destRect.left,
                           b.destRect.bottom - b.destRect.top};
  cairo_region_intersect_rectangle(touched, &dr);
  cairo_region_get_extents(touched, &ext);
  cairo_region_destroy(touched);
  // Reports the bounding box of clip ∩ destRect as changed, which can be larger than what was
  // actually written.
  b.dst->Changed(RECT{ext.x, ext.y, ext.x + ext.width, ext.y + ext.height});
}

// Nearest-neighbour copy with a per-pixel operation; `keep(s)` false leaves
// the destination pixel as it is.
template <typename Keep>
void StretchNearest(Blit& b, const RasterOp& op, Keep keep) {
  int dw = b.destRect.right - b.destRect.left, dh = b.destRect.bottom - b.destRect.top;
  int sw = b.srcRect.right - b.srcRect.left, sh = b.srcRect.bottom - b.srcRect.top;
  // The same size with SRCCOPY on 32-bit surfaces allows whole-row memcpy.
  bool plainCopy = op.rop == SRCCOPY && dw == sw && dh == sh && b.d.Is32() && b.s.Is32();
  ForEachRect(b.clip.get(), b.destRect, [&](const RECT& r) {
    if (b.s.Empty()) {
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) b.d.Set(x, y, op(0, b.d.Get(x, y)));
      return;
    }
    if (plainCopy && keep.AlwaysKeeps()) {
      // Same size: whole rows, clipped to the source's edges.
      int dx = b.srcRect.left - b.destRect.left, dy = b.srcRect.top - b.destRect.top;
      // Clips columns to the source: left is at least -dx so the source column is ≥ 0, right is at
      // most s.width - dx.
      int left = std::max<int>(r.left, -dx), right = std::min<int>(r.right, b.s.width - dx);
      if (left >= right) return;
      for (int y = r.top; y < r.bottom; ++y) {
        int sy = y + dy;
        if (sy < 0 || sy >= b.s.height) continue;
        std::memcpy(b.d.Row32(y) + left, b.s.Row32(sy) + left + dx, static_cast<std::size_t>(right - left) * 4);
      }
      return;
    }
    std::vector<int> xs = SampleMap(b.destRect.left, dw, b.srcRect.left, sw, r.left, r.right);
    // The sampled columns grow with x: those inside the source form one run.
    auto first = std::lower_bound(xs.begin(), xs.end(), 0);
    // Because the columns never decrease, the in-range columns (0 ≤ c < width) are one contiguous
    // span found by two binary searches. Columns outside it are left untouched.
    auto last = std::lower_bound(first, xs.end(), b.s.width);
    int left = r.left + static_cast<int>(first - xs.begin()), right = r.left + static_cast<int>(last - xs.begin());
    // Offsetting the pointer lets column[x] be indexed by destination x directly.
    const int* column = xs.data() - r.left;
    bool fast = op.rop == SRCCOPY && b.d.Is32() && b.s.Is32();
    int previousSy = -1;
    for (int y = r.top; y < r.bottom; ++y) {
      // The same centre sampling as SampleMap, for rows.
      int sy = b.srcRect.top + static_cast<int>((2 * static_cast<std::int64_t>(y - b.destRect.top) + 1) * sh /
                                                (2 * static_cast<std::int64_t>(dh)));
      if (sy < 0 || sy >= b.s.height) continue;
      if (fast) {
        std::uint32_t* d = b.d.Row32(y);
        const std::uint32_t* src = b.s.Row32(sy);
        // When scaling up, several destination rows read the same source row. Copying the row
        // above is equivalent only if it holds exactly the source pixels, which is why a
        // colour-keyed copy never takes this path.
        if (keep.AlwaysKeeps() && sy == previousSy) {
          // The same source row as the row above: copy that.
          std::memcpy(d + left, b.d.Row32(y - 1) + left, static_cast<std::size_t>(right - left) * 4);
        } else {
          for (int x = left; x < right; ++x) {
            Pixel sp = src[column[x]];
            if (keep(sp)) d[x] = sp;
          }
        }
        previousSy = sy;
        continue;
      }
      for (int x = left; x < right; ++x) {
        Pixel sp = b.s.Get(column[x], sy);
        if (!keep(sp)) continue;
        b.d.Set(x, y, op(sp, b.d.Get(x, y)));
      }
    }
  });
}

// Keeps every pixel, and allows the whole-row shortcuts.
struct KeepAll {
  bool operator()(Pixel) const { return true; }
  static bool AlwaysKeeps() { return true; }
};

struct KeepUnlessKey {
  Pixel key;
  // Compares RGB only, so a keyed pixel is skipped whatever its alpha.
  bool operator()(Pixel p) const { return (p & kColorMask) != key; }
  static bool AlwaysKeeps() { return false; }
};

// Whether start + size stays an int.
bool FitsInt(std::int64_t start, std::int64_t size) {
  // Computed in 64 bits, so the sum itself cannot overflow.
  std::int64_t end = start + size;
  return end <= std::numeric_limits<int>::max() && end >= std::numeric_limits<int>::min();
}

// Sets up a blit; false when a handle is bad or there is nothing to do.
bool Prepare(Blit& b, HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, bool needsSource,
             SourceCopy& aside) {
  b.dst = FindDc(dest);
  if (!b.dst || w <= 0 || h <= 0) return false;
  b.d = b.dst->Target();
  if (b.d.Empty()) return false;
  // Only pixels inside this region are written.
  b.clip = b.dst->DrawableRegion();
  POINT p = b.dst->ToSurface(x, y);
  // A far-off origin plus a width that would leave the int range is refused rather than wrapped.
  if (!FitsInt(p.x, w) || !FitsInt(p.y, h)) return false;
  b.destRect = RECT{p.x, p.y, p.x + w, p.y + h};
  if (!needsSource) return true;
  DcObject* s = FindDc(src);
  if (!s || sw <= 0 || sh <= 0) return false;
  b.s = s->Target();
  if (b.s.Empty()) return false;
  POINT q = s->ToSurface(sx, sy);
  if (!FitsInt(q.x, sw) || !FitsInt(q.y, sh)) return false;
  b.srcRect = RECT{q.x, q.y, q.x + sw, q.y + sh};
  // With overlapping memory, a row could be read after it was already overwritten. The snapshot is
  // the whole source surface, so its cost is bounded by the surface, not by the requested
  // rectangle.
  if (b.s.Overlaps(b.d)) {
    // A blit within one bitmap (scrolling): read from a copy of the source
    // surface, whose size bounds the copy whatever rectangle was asked for.
    aside.pixels = kavro::platform::PixelBuffer(b.s.width, b.s.height);
    for (int yy = 0; yy < b.s.height; ++yy)
      for (int xx = 0; xx < b.s.width; ++xx) aside.pixels.Row(yy)[xx] = b.s.Get(xx, yy);
    b.s = aside.View();
  }
  return true;
}

void StretchBilinear(Blit& b) {
  int sw = b.srcRect.right - b.srcRect.left, sh = b.srcRect.bottom - b.srcRect.top;
  // The source rectangle is copied into its own buffer so cairo reads exactly sw by sh pixels
  // starting at its origin.
  kavro::platform::PixelBuffer src(sw, sh);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      int cx = b.srcRect.left + x, cy = b.srcRect.top + y;
      if (cx >= 0 && cy >= 0 && cx < b.s.width && cy < b.s.height) src.Row(y)[x] = b.s.Get(cx, cy);
    }
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(src.pixels.data()),
                                                               CAIRO_FORMAT_ARGB32, sw, sh, sw * 4);
  DrawWithCairo(b.d, b.clip.get(), b.destRect, [&](cairo_t* cr) {
    double dw = b.destRect.right - b.destRect.left, dh = b.destRect.bottom - b.destRect.top;
    cairo_translate(cr, b.destRect.left, b.destRect.top);
    cairo_rectangle(cr, 0, 0, dw, dh);
    // Scales source pixels to destination size. For example, 100 source to 200 destination gives a
    // factor of 2 on that axis.
    cairo_scale(cr, dw / sw, dh / sh);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // PAD repeats the edge pixels, so the filter does not blend in transparency at the borders.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // SOURCE replaces the destination pixels, alpha included, instead of compositing over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cr);
  });
  cairo_surface_destroy(image);
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop) {
  if (!RasterOp::Supported(rop)) return FALSE;
  RasterOp op{rop, 0};
  Blit b;
  SourceCopy aside;
  if (!Prepare(b, dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, op.NeedsSource(), aside))
    return FALSE;
  if (rop == PATCOPY) {
    BrushObject* brush = FindBrush(b.dst->state.brush);
    // A missing or hollow brush paints nothing and still reports success.
    if (!brush || brush->hollow) return TRUE;
    op.pattern = PixelFromColor(brush->color);
  }
  bool sourceInside =
      b.srcRect.left >= 0 && b.srcRect.top >= 0 && b.srcRect.right <= b.s.width && b.srcRect.bottom <= b.s.height;
  // Bilinear filtering applies only to SRCCOPY in HALFTONE mode, with a size change and a source
  // inside its surface. Every other case, including HALFTONE without a size change, uses
  // nearest-neighbour.
  if (rop == SRCCOPY && b.dst->state.stretchMode == HALFTONE && (width != srcWidth || height != srcHeight) &&
      sourceInside)
    StretchBilinear(b);
  else
    StretchNearest(b, op, KeepAll{});
  Finish(b);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  // The same source and destination size, so StretchBlt's plain-copy path applies.
  return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent) {
  Blit b;
  SourceCopy aside;
  if (!Prepare(b, dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, true, aside)) return FALSE;
  // The key is reduced to RGB so it matches KeepUnlessKey's masked comparison.
  StretchNearest(b, RasterOp{SRCCOPY, 0}, KeepUnlessKey{PixelFromColor(transparent) & kColorMask});
  Finish(b);
  return TRUE;
}

namespace {

// Fills `rect` (logical coordinates) with an opaque colour.
bool Fill(HDC hdc, const RECT& rect, COLORREF color) {
  // Far beyond any surface, and small enough that widths do not overflow.
  constexpr LONG kLimit = 1 << 29;
  // Clamping to ±2^29 keeps right - left within int even for extreme rectangles, such as INT_MIN
  // to INT_MAX.
  RECT r{std::clamp(rect.left, -kLimit, kLimit), std::clamp(rect.top, -kLimit, kLimit),
         std::clamp(rect.right, -kLimit, kLimit), std::clamp(rect.bottom, -kLimit, kLimit)};
  Blit b;
  SourceCopy none;
  if (!Prepare(b, hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, 0, 0, 0, 0, false, none))
    return false;
  // The colour is fixed once, since the fill ignores the source and the rop.
  Pixel v = PixelFromColor(color);
  ForEachRect(b.clip.get(), b.destRect, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      if (b.d.Is32()) {
        std::fill(b.d.Row32(y) + r.left, b.d.Row32(y) + r.right, v);
      } else {
        for (int x = r.left; x < r.right; ++x) b.d.Set(x, y, v);
      }
    }
  });
  Finish(b);
  return true;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  BrushObject* b = FindBrush(brush);
  if (!rect || !b || !FindDc(hdc)) return FALSE;
  // A hollow brush or an empty rectangle draws nothing but still returns TRUE.
  if (b->hollow || rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  Fill(hdc, *rect, b->color);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  constexpr int kLimit = 1 << 29;  // beyond any surface; widths cannot overflow
  left = std::clamp(left, -kLimit, kLimit), right = std::clamp(right, -kLimit, kLimit);
  top = std::clamp(top, -kLimit, kLimit), bottom = std::clamp(bottom, -kLimit, kLimit);
  // Corners may be given in either order.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  BrushObject* brush = FindBrush(dc->state.brush);
  PenObject* pen = FindPen(dc->state.pen);
  bool outline = pen && pen->style != PS_NULL;
  // The figure covers right - left by bottom - top pixels with a pen, one
  // pixel less each way without one.
  if (!outline) --right, --bottom;
  if (brush && !brush->hollow) Fill(hdc, RECT{left, top, right, bottom}, brush->color);
  if (outline) {
    // The pen band is at most half the figure. For example, a 10 by 10 figure with pen width 3:
    // min(3, 5, 5) = 3; with pen width 8 it becomes 5.
    int w = std::min({pen->width, (right - left + 1) / 2, (bottom - top + 1) / 2});
    Fill(hdc, RECT{left, top, right, top + w}, pen->color);
    Fill(hdc, RECT{left, bottom - w, right, bottom}, pen->color);
    Fill(hdc, RECT{left, top, left + w, bottom}, pen->color);
    Fill(hdc, RECT{right - w, top, right, bottom}, pen->color);
  }
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  PenObject* pen = FindPen(dc->state.pen);
  POINT from = dc->state.position;
  dc->state.position = POINT{x, y};
  // The current position moves even when nothing is drawn.
  if (!pen || pen->style == PS_NULL) return TRUE;
  // Bresenham, the end point excluded as the platform draws lines. Only the
  // part inside the drawable pixels is walked, so that a line to a far point
  // costs what its visible part costs.
  Blit b;
  SourceCopy none;
  // Only used to get the target surface and clip region; the 1x1 destRect is replaced below.
  if (!Prepare(b, hdc, 0, 0, 1, 1, nullptr, 0, 0, 0, 0, false, none)) return TRUE;
  POINT offset = dc->ToSurface(0, 0);
  cairo_rectangle_int_t e;
  cairo_region_get_extents(b.clip.get(), &e);
  double x0 = from.x + static_cast<double>(offset.x), y0 = from.y + static_cast<double>(offset.y);
  double ddx = static_cast<double>(x) - from.x, ddy = static_cast<double>(y) - from.y;
  double t0 = 0, t1 = 1;
  // Clips the parameter range [t0, t1] to one axis of the clip extents widened by a pixel. A line
  // parallel to an axis outside the band yields false, and nothing is drawn.
  auto clipAxis = [&](double start, double delta, double low, double high) {
    if (delta == 0) return start >= low && start <= high;
    double a = (low - start) / delta, c = (high - start) / delta;
    t0 = std::max(t0, std::min(a, c));
    t1 = std::min(t1, std::max(a, c));
    return t0 <= t1;
  };
  if (!clipAxis(x0, ddx, e.x - 1.0, e.x + e.width + 1.0) || !clipAxis(y0, ddy, e.y - 1.0, e.y + e.height + 1.0))
    return TRUE;
  // If the far end was clipped away, the last walked point is a real pixel of the line and is
  // drawn. Only the true end point is excluded.
  bool endVisible = t1 >= 1;
  auto at = [](double start, double delta, double t) {
    return static_cast<std::int64_t>(std::lround(start + delta * t));
  };
  std::int64_t cx = at(x0, ddx, t0), cy = at(y0, ddy, t0), ex = at(x0, ddx, t1), ey = at(y0, ddy, t1);
  std::int64_t dx = std::abs(ex - cx), dy = -std::abs(ey - cy);
  int stepX = cx < ex ? 1 : -1, stepY = cy < ey ? 1 : -1;
  // Standard integer Bresenham: dy is stored negative, so err balances both axes and each step
  // moves x, y or both.
  std::int64_t err = dx + dy;
  Pixel color = PixelFromColor(pen->color);
  // Finish reports the clip extents as changed, since the exact pixels walked are not tracked.
  b.destRect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  for (;;) {
    bool last = cx == ex && cy == ey;
    if (last && endVisible) break;
    // The walk covers the clip's bounding box, so each pixel is still tested against the region
    // itself.
    if (cairo_region_contains_point(b.clip.get(), static_cast<int>(cx), static_cast<int>(cy)))
      b.d.Set(static_cast<int>(cx), static_cast<int>(cy), color);
    if (last) break;
    std::int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, cx += stepX;
    if (e2 <= dx) err += dx, cy += stepY;
  }
  Finish(b);
  return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                BLENDFUNCTION blend) {
  Blit b;
  SourceCopy aside;
  if (blend.BlendOp != AC_SRC_OVER ||
      !Prepare(b, dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, true, aside))
    return FALSE;
  // The platform refuses a source rectangle outside the source.
  if (b.srcRect.left < 0 || b.srcRect.top < 0 || b.srcRect.right > b.s.width || b.srcRect.bottom > b.s.height)
    return FALSE;
  kavro::platform::PixelBuffer picture(srcWidth, srcHeight);
  bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  for (int yy = 0; yy < srcHeight; ++yy)
    for (int xx = 0; xx < srcWidth; ++xx) {
      Pixel p = b.s.Get(b.srcRect.left + xx, b.srcRect.top + yy);
      // Without AC_SRC_ALPHA, each source pixel is made opaque so that only the constant alpha
      // applies.
      picture.Row(yy)[xx] = perPixel ? p : (p | kOpaque);
    }
  // SourceConstantAlpha is scaled to 0..1. For example, 128 gives about 0.502 and 255 gives 1.
  return DrawPictureOver(dest, picture, x, y, width, height, blend.SourceConstantAlpha / 255.0) ? TRUE : FALSE;
}
