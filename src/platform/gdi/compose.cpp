#include "platform/gdi/compose.h"

#include <cmath>

#include "platform/gdi/objects.h"

namespace kavro::gdi::detail {

bool DrawPictureOver(HDC hdc, const platform::PixelBuffer& picture, double x, double y, double width, double height) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return false;
  Surface target = dc->Target();
  if (target.Empty()) return false;
  if (picture.pixels.empty() || width <= 0 || height <= 0) return true;
  POINT origin = dc->ToSurface(0, 0);
  double sx = origin.x + x, sy = origin.y + y;
  RECT bounds{static_cast<LONG>(std::floor(sx)), static_cast<LONG>(std::floor(sy)),
              static_cast<LONG>(std::ceil(sx + width)), static_cast<LONG>(std::ceil(sy + height))};
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.pixels.data())), CAIRO_FORMAT_ARGB32,
      picture.width, picture.height, picture.width * 4);
  bool unscaled = width == picture.width && height == picture.height;
  RegionPtr clip = dc->DrawableRegion();
  DrawWithCairo(target, clip.get(), bounds, [&](cairo_t* cr) {
    cairo_translate(cr, sx, sy);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_scale(cr, width / picture.width, height / picture.height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // Edge pixels repeat outward, so that a scaled picture keeps sharp edges.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_fill(cr);
  });
  cairo_surface_destroy(image);
  if (dc->OpaqueTarget()) ForceOpaque(target, clip.get(), bounds);
  dc->Changed(bounds);
  return true;
}

}  // namespace kavro::gdi::detail
