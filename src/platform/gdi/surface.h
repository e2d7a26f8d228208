// Internal: a view of pixels in memory as a drawing target or source. Rows may
// run top-down or bottom-up (negative stride) and pixels may be 32-bit BGRA or
// 24-bit BGR, as device-independent bitmaps keep them; the memory itself stays
// the source of truth and is converted only where a pixel is read or written.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/core/types.h"

namespace kavro::gdi::detail {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;

// COLORREF (0x00BBGGRR) to an opaque BGRA pixel value (0xAARRGGBB).
constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return kOpaque | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

struct Surface {
  BYTE* top = nullptr;        // first byte of the top row
  std::ptrdiff_t stride = 0;  // bytes from a row to the one below it
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;

  bool Empty() const { return top == nullptr || width <= 0 || height <= 0; }
  BYTE* Row(int y) const { return top + static_cast<std::ptrdiff_t>(y) * stride; }
  std::uint32_t* Row32(int y) const { return reinterpret_cast<std::uint32_t*>(Row(y)); }
  bool Is32() const { return bitsPerPixel == 32; }

  std::uint32_t Get(int x, int y) const {
    if (Is32()) return Row32(y)[x];
    const BYTE* p = Row(y) + x * 3;
    return kOpaque | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
  }
  void Set(int x, int y, std::uint32_t v) const {
    if (Is32()) {
      Row32(y)[x] = v;
      return;
    }
    BYTE* p = Row(y) + x * 3;
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
  }
  // Whether both views cover the same memory (a blit within one bitmap).
  bool Overlaps(const Surface& other) const;
  RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// Runs `draw` with a cairo context whose user space is the surface's
// coordinates (top-down, whatever the row order in memory), clipped to `clip`.
// Bottom-up and 24-bit surfaces are drawn through a top-down 32-bit copy of
// `bounds`, so that text and filters see the same pixels in either row order.
void DrawWithCairo(const Surface& surface, const cairo_region_t* clip, const RECT& bounds,
                   const std::function<void(cairo_t*)>& draw);

// Sets alpha to 255 in `rect` of a 32-bit surface, inside `clip`.
void ForceOpaque(const Surface& surface, const cairo_region_t* clip, const RECT& rect);

}  // namespace kavro::gdi::detail
