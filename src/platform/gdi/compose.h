// Internal: drawing a picture with alpha into a device context, scaled into a
// rectangle and composed source-over (icons, decoded images).
#pragma once

#include "platform/core/pixel_buffer.h"
#include "platform/gdi/gdi_types.h"

namespace kavro::gdi::detail {

// `dest` is in the context's logical coordinates and may be fractional.
// False for a bad handle or a context without a surface.
bool DrawPictureOver(HDC hdc, const platform::PixelBuffer& picture, double x, double y, double width, double height);

}  // namespace kavro::gdi::detail
