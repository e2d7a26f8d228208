// What the window manager and the image code need of device contexts beyond
// the drawing interface: device contexts over a window's pixel buffer, a hook
// that learns which pixels changed, and direct reads of a context's pixels.
//
// A window DC is CreateDeviceContext(pixels, {0, 0}, visible part); a client DC
// puts the origin at the client area's offset in the window's pixels and clips
// to the client area. ReleaseDC ends in ReleaseDeviceContext. A per-pixel-alpha
// layer is read from the source memory context with ReadPixels.
#pragma once

#include <filesystem>
#include <functional>
#include <span>

#include "platform/core/pixel_buffer.h"
#include "platform/gdi/gdi.h"

namespace kavro::gdi {

// Rectangle of the target buffer (buffer coordinates) that a drawing call changed.
using PixelsChangedCallback = std::function<void(const RECT& changed)>;

enum class TargetAlpha {
  kOpaque,    // the pixels of an opaque window: every write leaves alpha 255
  kPreserve,  // per-pixel alpha content: blits copy alpha as it is
};

// A device context drawing into `target`: its (0, 0) lies at `origin` in the
// buffer and drawing never leaves `clip` (buffer coordinates). The buffer must
// outlive the context. Delete it with DeleteDC or ReleaseDeviceContext.
HDC CreateDeviceContext(platform::PixelBuffer& target, POINT origin, const RECT& clip,
                        PixelsChangedCallback onChanged = {}, TargetAlpha alpha = TargetAlpha::kOpaque);
BOOL ReleaseDeviceContext(HDC hdc);

// Copies `rect` (device coordinates of the context) of the context's surface
// (its selected bitmap for a memory context) into `out` as premultiplied BGRA,
// rows top-down. Pixels outside the surface read as 0. False for a bad handle.
bool ReadPixels(HDC hdc, const RECT& rect, platform::PixelBuffer& out);
// The whole bitmap, the same way.
bool ReadBitmapPixels(HBITMAP bitmap, platform::PixelBuffer& out);

// A bitmap from the bytes of a device-independent bitmap without file header
// (a BITMAPINFOHEADER, a colour table when the depth needs one, the rows).
// 1, 4, 8, 24 and 32 bits, BI_RGB; null for anything malformed or truncated.
HBITMAP CreateBitmapFromDibBytes(std::span<const BYTE> bytes);
// A 32-bit bitmap holding `pixels` (premultiplied BGRA, top-down).
HBITMAP CreateBitmapFromPixels(const platform::PixelBuffer& pixels);

// An icon from premultiplied BGRA pixels, or from the bytes of a PNG file.
HICON CreateIconFromPixels(const platform::PixelBuffer& pixels);
HICON CreateIconFromPng(std::span<const BYTE> png);

// Decodes a PNG file into premultiplied BGRA. False for anything that is not
// a readable PNG.
bool DecodePng(std::span<const BYTE> png, platform::PixelBuffer& out);
// Writes premultiplied BGRA pixels as a PNG file with alpha.
bool WritePng(const platform::PixelBuffer& pixels, const std::filesystem::path& path);

}  // namespace kavro::gdi
