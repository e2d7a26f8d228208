// The illustration behind the launcher: a mountain landscape at dusk.
#pragma once

#include <cairo.h>

namespace kavro::artwork {

// Paints the whole landscape, opaque, over `width` x `height`.
void PaintLandscape(cairo_t* cr, int width, int height);

}  // namespace kavro::artwork
