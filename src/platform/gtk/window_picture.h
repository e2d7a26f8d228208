// Where a mirrored window shows and takes input: the region of the pixels
// that show, which becomes a layered window's input and bounding shape. The
// picture itself is the drawing layer's composition of the window
// (kavro::gdi::ComposeWindowPicture), the one set of rules the screen
// follows.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/core/pixel_buffer.h"

namespace kavro::gtk {

struct RegionDeleter {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

// Whether the window's outline is its pixels: a layered window with per-pixel
// alpha or a colour key. Other windows are their whole rectangle.
bool ShapedByPixels(HWND hwnd);

// Without a compositor a pixel either shows or not: those at least half
// opaque show, so the soft edge is cut where it is more picture than
// background.
inline constexpr std::uint32_t kUnblendedMinAlpha = 128;

// The pixels whose alpha is at least `min_alpha` (with a compositor: every
// pixel that is not fully transparent), as one region: runs per row, merged.
RegionPtr VisibleRegion(const platform::PixelBuffer& pixels, std::uint32_t min_alpha = 1);

// Turns the picture into what shows without a compositor, in place: the
// premultiplied colours of the pixels that show brought back to their own,
// fully opaque (a half transparent pixel is not shown darker), the others
// fully transparent.
void Unblend(platform::PixelBuffer& pixels);

}  // namespace kavro::gtk
