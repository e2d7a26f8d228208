// Icons: pictures with alpha, drawn source-over.
#include "platform/gdi/compose.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

using namespace kavro::gdi::detail;

namespace {

// The size an icon is drawn at when the caller asks for the default size.
constexpr int kDefaultIconSize = 32;

HICON NewIcon(kavro::platform::PixelBuffer pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  auto icon = std::make_unique<IconObject>();
  icon->pixels = std::move(pixels);
  return static_cast<HICON>(Register(std::move(icon)));
}

}  // namespace

HICON kavro::gdi::CreateIconFromPixels(const platform::PixelBuffer& pixels) { return NewIcon(pixels); }

HICON kavro::gdi::CreateIconFromPng(std::span<const BYTE> png) {
  platform::PixelBuffer pixels;
  return DecodePng(png, pixels) ? NewIcon(std::move(pixels)) : nullptr;
}

HICON CreateIconIndirect(PICONINFO info) {
  if (!info) return nullptr;
  kavro::platform::PixelBuffer color, mask;
  if (!kavro::gdi::ReadBitmapPixels(info->hbmColor, color)) return nullptr;
  bool hasMask = kavro::gdi::ReadBitmapPixels(info->hbmMask, mask);
  // Alpha decides where the colour bitmap's alpha varies; where it is uniform
  // (GDI drawing leaves every pixel opaque) the mask decides: black mask
  // pixels show the colour.
  bool uniform = true;
  for (std::uint32_t p : color.pixels) uniform &= (p >> 24) == (color.pixels[0] >> 24);
  if (uniform) {
    for (int y = 0; y < color.height; ++y)
      for (int x = 0; x < color.width; ++x) {
        std::uint32_t& p = color.Row(y)[x];
        bool shown = !hasMask || !mask.Contains(x, y) || (mask.At(x, y) & 0x00FFFFFFu) == 0;
        p = shown ? (p | kOpaque) : 0;
      }
  }
  return NewIcon(std::move(color));
}

BOOL DestroyIcon(HICON icon) {
  if (!FindIcon(icon)) return FALSE;
  Unregister(icon);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFree, UINT flags) {
  IconObject* i = FindIcon(icon);
  if (!i || !FindDc(hdc)) return FALSE;
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : i->pixels.width;
  if (height == 0) height = (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : i->pixels.height;
  if (flickerFree) {
    // Compose over the brush off screen, then copy: the same pixels result.
    RECT r{x, y, x + width, y + height};
    FillRect(hdc, &r, flickerFree);
  }
  if ((flags & DI_IMAGE) == 0) return TRUE;
  return DrawPictureOver(hdc, i->pixels, x, y, width, height) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
