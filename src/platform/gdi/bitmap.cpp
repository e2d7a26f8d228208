// Bitmaps: 32-bit compatible bitmaps, DIB sections whose memory the caller
// draws into directly, and conversion from and to device-independent bits.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

using namespace kavro::gdi::detail;

namespace {

// The subset of a BITMAPINFOHEADER that the conversions rely on, after validation.
struct DibFormat {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitsPerPixel = 0;
  std::size_t stride = 0;
};

// Checks a header for what this layer reads: BI_RGB, 1 to 32 bits, a size
// that fits in memory.
std::optional<DibFormat> CheckHeader(const BITMAPINFOHEADER& h) {
  // biHeight == LONG_MIN is rejected because its negation below would overflow. A zero or negative
  // width and any compressed encoding are refused.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == std::numeric_limits<LONG>::min() || h.biCompression != BI_RGB)
    return std::nullopt;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
  DibFormat f;
  f.width = h.biWidth;
  f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  f.topDown = h.biHeight < 0;
  f.bitsPerPixel = bpp;
  // Each row is padded to a 4-byte multiple. For example, width 3 at 24 bits: (72 + 31) / 32 = 3
  // words, stride 12. The product is taken in 64 bits, so a huge width cannot wrap.
  std::uint64_t stride = ((static_cast<std::uint64_t>(f.width) * bpp + 31) / 32) * 4;
  // Images whose rows total more than 1 GiB are refused before any allocation.
  if (stride * static_cast<std::uint64_t>(f.height) > (1ull << 30)) return std::nullopt;
  f.stride = static_cast<std::size_t>(stride);
  return f;
}

std::size_t PaletteEntries(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  // biClrUsed == 0 means the full table, 1 << bits (16 for 4-bit). A larger count is capped so a
  // palette index never reads past the table.
  std::size_t max = std::size_t{1} << h.biBitCount;
  return h.biClrUsed == 0 ? max : std::min<std::size_t>(h.biClrUsed, max);
}

// Fills a 32-bit top-down bitmap of the format's size from the rows. Pixels
// without alpha become opaque; 32-bit rows whose alpha bytes are all zero (the
// usual "unused" byte) are opaque too.
void ConvertRows(const DibFormat& f, std::span<const RGBQUAD> palette, const BYTE* bits, BitmapObject& out) {
  Surface dst = out.View();
  bool anyAlpha = false;
  for (int row = 0; row < f.height; ++row) {
    const BYTE* src = bits + static_cast<std::size_t>(row) * f.stride;
    // Bottom-up input stores the last row first. Source row 0 of a 10-row bottom-up image lands in
    // destination row 9.
    int y = f.topDown ? row : f.height - 1 - row;
    std::uint32_t* d = dst.Row32(y);
    for (int x = 0; x < f.width; ++x) {
      switch (f.bitsPerPixel) {
        case 32: {
          std::uint32_t v;
          std::memcpy(&v, src + x * 4, 4);
          // Records whether any 32-bit pixel carried alpha bits (kOpaque).
          anyAlpha |= (v & kOpaque) != 0;
          d[x] = v;
          break;
        }
        case 24:
          d[x] = kOpaque | (src[x * 3 + 2] << 16) | (src[x * 3 + 1] << 8) | src[x * 3];
          break;
        default: {
          int bpp = f.bitsPerPixel;
          int bit = x * bpp;
          // Packed pixels are read from the high bits down. For 4 bits at x = 3: bit = 12, byte 1,
          // shift 8 - 4 - 4 = 0, mask 0xF, giving the low nibble of the second byte.
          std::size_t index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
          // An index beyond the palette yields a zeroed RGBQUAD, so the pixel becomes opaque black
          // instead of reading out of range.
          RGBQUAD c = index < palette.size() ? palette[index] : RGBQUAD{};
          d[x] = kOpaque | (c.rgbRed << 16) | (c.rgbGreen << 8) | c.rgbBlue;
        }
      }
    }
  }
  // A second pass is needed because whether alpha is used is only known after every pixel has been
  // seen. If it is all zero, each pixel is made opaque.
  if (f.bitsPerPixel == 32 && !anyAlpha)
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) dst.Row32(y)[x] |= kOpaque;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  // Always 32-bit colour, also for a memory context that still holds its
  // monochrome default bitmap: a monochrome result would lose every colour.
  if (!FindDc(hdc)) return nullptr;
  // Created top-down at 32 bits whatever the context's current bitmap.
  auto bitmap = MakeBitmap(width, height, 32, true);
  return bitmap ? static_cast<HBITMAP>(Register(std::move(bitmap))) : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // *bits is cleared first, so every failure path leaves the caller a null pointer.
  if (bits) *bits = nullptr;
  // Only DIB_RGB_COLORS and memory owned by this layer are accepted; a file-mapping section is
  // refused.
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  auto format = CheckHeader(info->bmiHeader);
  // A DIB section exposes its memory directly, so only 24- and 32-bit layouts are accepted.
  if (!format || (format->bitsPerPixel != 24 && format->bitsPerPixel != 32)) return nullptr;
  auto bitmap = MakeBitmap(format->width, format->height, format->bitsPerPixel, format->topDown);
  if (!bitmap) return nullptr;
  bitmap->dibSection = true;
  if (bits) *bits = bitmap->Bits();
  return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header || (hdc && !FindDc(hdc))) return nullptr;
  // The created bitmap is always 32-bit top-down, whatever the header's depth or row order.
  LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  auto bitmap = MakeBitmap(header->biWidth, height, 32, true);
  if (!bitmap) return nullptr;
  if (init & CBM_INIT) {
    if (!bits || !info || usage != DIB_RGB_COLORS) return nullptr;
    auto format = CheckHeader(info->bmiHeader);
    // The initial bits must describe exactly the bitmap's size; there is no scaling or partial
    // fill.
    if (!format || format->width != bitmap->width || format->height != bitmap->height) return nullptr;
    std::span<const RGBQUAD> palette(info->bmiColors, PaletteEntries(info->bmiHeader));
    ConvertRows(*format, palette, static_cast<const BYTE*>(bits), *bitmap);
  }
  return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  BitmapObject* bitmap = FindBitmap(handle);
  if (!FindDc(hdc) || !bitmap || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // With bits null, the call only fills the header and returns 1. Callers query first, allocate
  // biSizeImage bytes, then call again.
  if (!bits) {
    // Report the bitmap's format.
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel);
    h.biCompression = BI_RGB;
    // The same 4-byte row padding as in CheckHeader, times the row count.
    h.biSizeImage = static_cast<DWORD>(((bitmap->width * bitmap->bitsPerPixel + 31) / 32) * 4 * bitmap->height);
    return 1;
  }
  auto format = CheckHeader(h);
  // The caller's width must equal the bitmap's. Only 24- and 32-bit output is written.
  if (!format || format->width != bitmap->width || (format->bitsPerPixel != 24 && format->bitsPerPixel != 32)) return 0;
  Surface src = bitmap->View();
  UINT copied = 0;
  // Scan lines count from the bottom for bottom-up bits, from the top otherwise.
  for (UINT line = start; line < start + lines && line < static_cast<UINT>(format->height); ++line, ++copied) {
    int y = format->topDown ? static_cast<int>(line) : format->height - 1 - static_cast<int>(line);
    // A header taller than the bitmap ends the copy at the bitmap's last row.
    if (y >= src.height) break;
    BYTE* d = static_cast<BYTE*>(bits) + static_cast<std::size_t>(line - start) * format->stride;
    for (int x = 0; x < format->width; ++x) {
      std::uint32_t v = src.Get(x, y);
      if (format->bitsPerPixel == 32) {
        std::memcpy(d + x * 4, &v, 4);
      } else {
        // 24-bit output keeps blue, green, red in byte order and drops alpha.
        d[x * 3] = static_cast<BYTE>(v);
        d[x * 3 + 1] = static_cast<BYTE>(v >> 8);
        d[x * 3 + 2] = static_cast<BYTE>(v >> 16);
      }
    }
  }
  return static_cast<int>(copied);
}

HBITMAP kavro::gdi::CreateBitmapFromDibBytes(std::span<const BYTE> bytes) {
  BITMAPINFOHEADER h;
  // The input is a header, then palette entries, then rows. The header is copied out because the
  // span may not be aligned for it.
  if (bytes.size() < sizeof h) return nullptr;
  std::memcpy(&h, bytes.data(), sizeof h);
  auto format = CheckHeader(h);
  // biSize may exceed the struct, so palette and rows start at biSize, which must lie within the
  // bytes.
  if (!format || h.biSize > bytes.size()) return nullptr;
  std::size_t entries = PaletteEntries(h);
  std::size_t paletteBytes = entries * sizeof(RGBQUAD);
  std::size_t rowsAt = h.biSize + paletteBytes;
  std::size_t rowBytes = format->stride * static_cast<std::size_t>(format->height);
  // The subtraction form avoids an overflowing sum when checking that every row is present.
  if (rowsAt > bytes.size() || bytes.size() - rowsAt < rowBytes) return nullptr;
  std::vector<RGBQUAD> palette(entries);
  if (paletteBytes) std::memcpy(palette.data(), bytes.data() + h.biSize, paletteBytes);
  auto bitmap = MakeBitmap(format->width, format->height, 32, true);
  if (!bitmap) return nullptr;
  ConvertRows(*format, palette, bytes.data() + rowsAt, *bitmap);
  return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

HBITMAP kavro::gdi::CreateBitmapFromPixels(const platform::PixelBuffer& pixels) {
  auto bitmap = MakeBitmap(pixels.width, pixels.height, 32, true);
  if (!bitmap) return nullptr;
  // Copies 4 bytes per pixel, so the bitmap must have the buffer's dimensions, which MakeBitmap
  // was given.
  std::memcpy(bitmap->Bits(), pixels.pixels.data(), pixels.pixels.size() * 4);
  return static_cast<HBITMAP>(Register(std::move(bitmap)));
}
