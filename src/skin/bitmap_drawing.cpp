#include "skin/bitmap_drawing.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/gdi/global_memory.h"
#include "skin/skin_colors.h"

namespace {

// The region data is handed to the system in batches of at most this many
// rectangles, in a buffer grown this many rectangles at a time.
constexpr DWORD kMaxRectsPerRegion = 2000;
constexpr DWORD kRectsPerStep = 100;

// Bounds that any rectangle widens: the largest LONG as left and top.
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();
constexpr RECT kEmptyBounds{kLongMax, kLongMax, 0, 0};

// Run-length collection of rectangles into RGNDATA in movable global memory,
// merged into one region every kMaxRectsPerRegion rectangles.
class RegionBuilder {
 public:
  RegionBuilder() {
    m_block = ::GlobalAlloc(GMEM_MOVEABLE, BytesFor(kRectsPerStep));
    if (!m_block) return;
    m_capacity = kRectsPerStep;
    auto* data = Lock();
    if (!data) return;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    Reset(data);
  }
  ~RegionBuilder() {
    if (m_data) ::GlobalUnlock(m_block);
    if (m_block) ::GlobalFree(m_block);
    if (m_result) ::DeleteObject(m_result);
  }
  RegionBuilder(const RegionBuilder&) = delete;
  RegionBuilder& operator=(const RegionBuilder&) = delete;

  bool ok() const { return m_data != nullptr; }

  bool Add(const RECT& r) {
    if (m_data->rdh.nCount >= m_capacity && !Grow()) return false;
    RECT* rects = Rects();
    rects[m_data->rdh.nCount] = r;
    RECT& b = m_data->rdh.rcBound;
    if (r.left < b.left) b.left = r.left;
    if (r.top < b.top) b.top = r.top;
    if (r.right > b.right) b.right = r.right;
    if (r.bottom > b.bottom) b.bottom = r.bottom;
    if (++m_data->rdh.nCount == kMaxRectsPerRegion) Flush();
    return true;
  }

  // Turns what is collected into a region and merges it into the result.
  void Flush() {
    HRGN part = ::ExtCreateRegion(nullptr, BytesFor(m_capacity), m_data);
    if (part) {
      if (!m_result) {
        m_result = part;
      } else {
        ::CombineRgn(m_result, m_result, part, RGN_OR);
        ::DeleteObject(part);
      }
    }
    Reset(m_data);
  }

  HRGN TakeResult() {
    HRGN r = m_result;
    m_result = nullptr;
    return r;
  }

 private:
  static DWORD BytesFor(DWORD rects) { return sizeof(RGNDATAHEADER) + sizeof(RECT) * rects; }
  static void Reset(RGNDATA* data) {
    data->rdh.nCount = 0;
    data->rdh.nRgnSize = 0;
    data->rdh.rcBound = kEmptyBounds;
  }
  RGNDATA* Lock() { return m_data = static_cast<RGNDATA*>(::GlobalLock(m_block)); }
  RECT* Rects() { return reinterpret_cast<RECT*>(reinterpret_cast<BYTE*>(m_data) + sizeof(RGNDATAHEADER)); }

  bool Grow() {
    ::GlobalUnlock(m_block);
    m_data = nullptr;
    HGLOBAL grown = ::GlobalReAlloc(m_block, BytesFor(m_capacity + kRectsPerStep), GMEM_MOVEABLE);
    if (grown) {
      m_block = grown;
      m_capacity += kRectsPerStep;
    }
    // On failure the old block is still there, unchanged.
    return Lock() != nullptr && grown != nullptr;
  }

  HGLOBAL m_block = nullptr;
  RGNDATA* m_data = nullptr;
  DWORD m_capacity = 0;
  HRGN m_result = nullptr;
};

bool IsKeyPixel(const BYTE* bgrx) {
  return bgrx[0] == GetBValue(kavro::skin::kKeyColor) && bgrx[1] == GetGValue(kavro::skin::kKeyColor) &&
         bgrx[2] == GetRValue(kavro::skin::kKeyColor);
}

// Adds the runs of non-key pixels of the 32-bit bottom-up rows; false when
// the buffer could not grow.
bool AddRuns(RegionBuilder& builder, const BYTE* bits, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Row y counted from the top is stored height - 1 - y rows from the start.
    const BYTE* row = bits + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      const int x0 = x;
      while (x < width && !IsKeyPixel(row + static_cast<std::size_t>(x) * 4)) ++x;
      if (x > x0 && !builder.Add(RECT{x0, y, x, y + 1})) return false;
    }
  }
  return true;
}

}  // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  HDC dibDC = ::CreateCompatibleDC(nullptr);
  if (!dibDC) return nullptr;

  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = info.bmWidth;
  bmi.bmiHeader.biHeight = info.bmHeight;  // positive: bottom-up rows
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(dibDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);

  HRGN result = nullptr;
  if (dib && bits) {
    HGDIOBJ oldDib = ::SelectObject(dibDC, dib);
    HDC sourceDC = ::CreateCompatibleDC(dibDC);
    if (sourceDC) {
      HGDIOBJ oldSource = ::SelectObject(sourceDC, bitmap);
      ::BitBlt(dibDC, 0, 0, info.bmWidth, info.bmHeight, sourceDC, 0, 0, SRCCOPY);
      RegionBuilder builder;
      if (builder.ok() && AddRuns(builder, static_cast<const BYTE*>(bits), info.bmWidth, info.bmHeight)) {
        builder.Flush();  // what is left, even nothing: an all-key image gives an empty region
        result = builder.TakeResult();
      }
      ::SelectObject(sourceDC, oldSource);
      ::DeleteDC(sourceDC);
    }
    ::SelectObject(dibDC, oldDib);
  }
  if (dib) ::DeleteObject(dib);
  ::DeleteDC(dibDC);
  return result;
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  if (!bitmap) return;
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof info, &info)) return;
  HDC memory = ::CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

void DrawBitmapTransparent(HDC dc, HBITMAP bitmap, COLORREF key, int x, int y) {
  if (!bitmap) return;
  BITMAP info{};
  if (!::GetObjectW(bitmap, sizeof info, &info)) return;
  HDC memory = ::CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::TransparentBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth, info.bmHeight, key);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}
