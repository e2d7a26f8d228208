// Helpers of the skin tests: the image library started for the test's
// lifetime, bitmaps made from pixel rows, and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/pixel_buffer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiplus.h"

namespace kavro::skin::testing {

// Opaque BGRA value of a colour.
constexpr std::uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr std::uint32_t Rgb(std::uint32_t bgra) { return bgra & 0x00FFFFFFu; }

class ImageLibrary {
 public:
  ImageLibrary() { Gdiplus::GdiplusStartup(&m_token, &m_input, nullptr); }
  ~ImageLibrary() { Gdiplus::GdiplusShutdown(m_token); }
  ImageLibrary(const ImageLibrary&) = delete;
  ImageLibrary& operator=(const ImageLibrary&) = delete;

 private:
  Gdiplus::GdiplusStartupInput m_input;
  ULONG_PTR m_token = 0;
};

// A bitmap from rows of characters: '.' is the key colour RGB(92, 92, 92),
// '~' is RGB(92, 92, 93), anything else a solid red.
inline platform::PixelBuffer PixelsFromRows(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = h ? static_cast<int>(rows[0].size()) : 0;
  platform::PixelBuffer p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      p.Row(y)[x] = c == '.' ? Opaque(RGB(92, 92, 92)) : c == '~' ? Opaque(RGB(92, 92, 93)) : Opaque(RGB(200, 0, 0));
    }
  return p;
}

inline HBITMAP BitmapFromRows(const std::vector<std::string>& rows) {
  return gdi::CreateBitmapFromPixels(PixelsFromRows(rows));
}

inline platform::PixelBuffer BitmapPixels(HBITMAP bitmap) {
  platform::PixelBuffer out;
  gdi::ReadBitmapPixels(bitmap, out);
  return out;
}

// The runs of pixels of `p` that are not the key colour, row by row.
inline std::vector<RECT> OpaqueRuns(const platform::PixelBuffer& p) {
  const std::uint32_t key = Rgb(Opaque(RGB(92, 92, 92)));
  std::vector<RECT> runs;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width;) {
      if (Rgb(p.At(x, y)) == key) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < p.width && Rgb(p.At(x, y)) != key) ++x;
      runs.push_back(RECT{x0, y, x, y + 1});
    }
  return runs;
}

// The region holding exactly those runs, built in one ExtCreateRegion call.
inline HRGN RegionOfOpaquePixels(const platform::PixelBuffer& p) {
  const std::vector<RECT> runs = OpaqueRuns(p);
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  RGNDATAHEADER header;
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(runs.size());
  std::memcpy(data.data(), &header, sizeof header);
  if (!runs.empty()) std::memcpy(data.data() + sizeof header, runs.data(), runs.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

}  // namespace kavro::skin::testing
