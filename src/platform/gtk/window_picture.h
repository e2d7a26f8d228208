// Where a mirrored window shows and takes input: the region of the pixels
// that show, which becomes a layered window's input and bounding shape. The
// picture itself is the drawing layer's composition of the window
// (kavro::gdi::ComposeWindowPicture), the one set of rules the screen
// follows.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <cairo.h>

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

// The pixels whose alpha is not zero, as one region: runs per row, merged.
RegionPtr VisibleRegion(const platform::PixelBuffer& pixels);

}  // namespace kavro::gtk
