/*
 * Replaces a layered window's pixels with a rectangle read from a source device context. It first
 * reads the picture and applies the colour key, the opacity or the alpha flags, and only then
 * moves or resizes the window, so a failed read changes nothing. The window's pixel buffer is then
 * looked up again, filled with the picture, validated and marked per-pixel alpha, and observers
 * are told it changed.
 */
#include "platform/gdi/layered_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/window_dc.h"

namespace {

// Any flag bit outside these three makes UpdateLayeredWindow fail.
constexpr DWORD kKnownFlags = ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE;

std::uint32_t Scale(std::uint32_t pixel, std::uint32_t alpha) {
  std::uint32_t out = 0;
  // Every channel, alpha included, is multiplied by alpha/255 with rounding, so pixels stay
  // premultiplied; for example, channel 200 at alpha 128 gives (25600+127)/255 = 100.
  for (int shift = 24; shift >= 0; shift -= 8) out |= (((pixel >> shift) & 0xFF) * alpha + 127) / 255 << shift;
  return out;
}

// The source pixels as the window will hold them.
void ApplyFlags(kavro::platform::PixelBuffer& pixels, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  const bool alpha = (flags & ULW_ALPHA) != 0;
  const bool source_alpha = alpha && (blend->AlphaFormat & AC_SRC_ALPHA);
  const std::uint32_t constant = alpha ? blend->SourceConstantAlpha : 255;
  // The key is laid out as 0x00RRGGBB to match the low 24 bits of a pixel.
  const std::uint32_t key_pixel = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                                  (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
  for (std::uint32_t& p : pixels.pixels) {
    // The colour key is tested before any alpha handling, and a match becomes fully transparent
    // zero whatever its alpha.
    if ((flags & ULW_COLORKEY) && (p & 0x00FFFFFFu) == key_pixel) {
      p = 0;
      continue;
    }
    // Without source alpha, the pixel counts as opaque before any constant scaling.
    if (!source_alpha) p |= 0xFF000000u;
    if (constant < 255) p = Scale(p, constant);
  }
}

}  // namespace

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* dst_point, SIZE* size, HDC src, POINT* src_point, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags) {
  namespace platform = kavro::platform;
  if (!platform::WindowPixels(hwnd) || !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return FALSE;
  if ((flags & ~kKnownFlags) || ((flags & ULW_ALPHA) && !blend)) return FALSE;
  if (size && (size->cx <= 0 || size->cy <= 0)) return FALSE;
  RECT window{};
  GetWindowRect(hwnd, &window);
  // When no size is given, the window's current size is used.
  const SIZE target = size ? *size : SIZE{window.right - window.left, window.bottom - window.top};

  // Read first, so that a bad source leaves the window as it was.
  platform::PixelBuffer picture;
  if (src) {
    const POINT from = src_point ? *src_point : POINT{0, 0};
    // The sums are done in 64 bits: from.x near the LONG maximum plus a width of 100 would
    // overflow a LONG, but here it is rejected instead.
    const std::int64_t right = std::int64_t{from.x} + target.cx, bottom = std::int64_t{from.y} + target.cy;
    if (right > std::numeric_limits<LONG>::max() || bottom > std::numeric_limits<LONG>::max()) return FALSE;
    const RECT rect{from.x, from.y, static_cast<LONG>(right), static_cast<LONG>(bottom)};
    if (!kavro::gdi::ReadPixels(src, rect, picture)) return FALSE;
    ApplyFlags(picture, key, blend, flags);
  }

  UINT pos_flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!dst_point) pos_flags |= SWP_NOMOVE;
  if (!size) pos_flags |= SWP_NOSIZE;
  if (dst_point || size) {
    const POINT to = dst_point ? *dst_point : POINT{window.left, window.top};
    if (!SetWindowPos(hwnd, nullptr, to.x, to.y, target.cx, target.cy, pos_flags)) return FALSE;
  }
  // The pointer is fetched again because SetWindowPos may have resized the buffer or destroyed the
  // window.
  platform::PixelBuffer* pixels = platform::WindowPixels(hwnd);
  if (!pixels) return FALSE;  // destroyed while moving
  if (!src) return TRUE;

  // The picture replaces the window's pixels; the window is not painted
  // through WM_PAINT any more, so what a resize left invalid is done with.
  if (pixels->width == picture.width && pixels->height == picture.height) {
    std::swap(*pixels, picture);  // the usual case: the picture is the window's size
  } else {
    // When the sizes differ, the buffer is cleared to transparent and only the overlapping
    // top-left part is copied.
    std::fill(pixels->pixels.begin(), pixels->pixels.end(), 0u);
    const int width = std::min(pixels->width, picture.width), height = std::min(pixels->height, picture.height);
    for (int y = 0; y < height; ++y) std::copy_n(picture.Row(y), width, pixels->Row(y));
  }
  ValidateRect(hwnd, nullptr);
  platform::SetPerPixelAlpha(hwnd, true);
  // The whole window is reported as changed.
  platform::NotifyPixelsChanged(hwnd, RECT{0, 0, pixels->width, pixels->height});
  return TRUE;
}
