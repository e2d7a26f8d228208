// Internal: drawing a picture with alpha into a device context, scaled into a
// rectangle and composed source-over (icons, decoded images).
#pragma once

#include "platform/core/pixel_buffer.h"
#include "platform/gdi/gdi_types.h"

namespace kavro::gdi::detail {

// The rectangle is in the context's logical coordinates and may be
// fractional; `opacity` scales the picture's alpha. False for a bad handle or
// a context without a surface.
bool DrawPictureOver(HDC hdc, const platform::PixelBuffer& picture, double x, double y, double width, double height,
                     double opacity = 1.0);

}  // namespace kavro::gdi::detail
