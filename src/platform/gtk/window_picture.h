// What a top-level window looks like on the display: its own pixels with its
// visible children's composed over them, layering applied (colour key, the
// constant alpha, opaque windows forced opaque), and the region of the pixels
// that show, which becomes the window's input and bounding shape.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <cairo.h>

#include <memory>

#include "platform/core/pixel_buffer.h"
#include "platform/core/types.h"

namespace kavro::gtk {

struct RegionDeleter {
  void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

// How a window's composed pixels become what the screen shows.
struct Layering {
  bool per_pixel_alpha = false;  // the pixels carry their own alpha
  bool color_key = false;        // pixels of `key` are see-through
  COLORREF key = 0;
  BYTE alpha = 255;  // constant alpha over the whole window
};

// The layering of a top-level window as the window manager has it.
Layering LayeringOf(HWND hwnd);

// Composes `hwnd`'s pixels and those of its visible descendants (each clipped
// to its parent's client area) into `out`, sized to the window rectangle.
void ComposeWindow(HWND hwnd, platform::PixelBuffer& out);

// Applies `layering` in place: without per-pixel alpha every pixel is made
// opaque first; key-coloured pixels become fully transparent; a constant alpha
// below 255 scales every pixel (premultiplied).
void ApplyLayering(platform::PixelBuffer& pixels, const Layering& layering);

// The pixels whose alpha is not zero, as one region: runs per row, merged.
RegionPtr VisibleRegion(const platform::PixelBuffer& pixels);

}  // namespace kavro::gtk
