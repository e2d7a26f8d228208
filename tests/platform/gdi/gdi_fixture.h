// Helpers of the drawing tests: memory contexts with bitmaps, pixel reads and
// colour constants.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"

namespace kavro::gdi::testing {

// Opaque BGRA value of a colour.
constexpr std::uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// A memory context with a compatible bitmap selected; both deleted at the end.
class MemoryDc {
 public:
  MemoryDc(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
    m_previous = SelectObject(m_dc, m_bitmap);
    Fill(RECT{0, 0, width, height}, fill);
  }
  // A context holding a given bitmap (owned from now on).
  explicit MemoryDc(HBITMAP bitmap) {
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = bitmap;
    m_previous = SelectObject(m_dc, m_bitmap);
  }
  ~MemoryDc() {
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  operator HDC() const { return m_dc; }  // NOLINT
  HBITMAP bitmap() const { return m_bitmap; }

  void Fill(const RECT& r, COLORREF color) const {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(m_dc, &r, brush);
    DeleteObject(brush);
  }
  void Set(int x, int y, COLORREF color) const { Fill(RECT{x, y, x + 1, y + 1}, color); }

  platform::PixelBuffer Pixels() const {
    platform::PixelBuffer out;
    ReadBitmapPixels(m_bitmap, out);
    return out;
  }
  std::uint32_t At(int x, int y) const { return Pixels().At(x, y); }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
};

// Pixels of `p` inside `r` that differ from `background`.
inline int CountDifferent(const platform::PixelBuffer& p, const RECT& r, std::uint32_t background) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += p.At(x, y) != background;
  return n;
}

}  // namespace kavro::gdi::testing
