#include "platform/gdi/compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/objects.h"

namespace kavro::gdi::detail {

bool DrawPictureOver(HDC hdc, const platform::PixelBuffer& picture, double x, double y, double width, double height,
                     double opacity) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return false;
  Surface target = dc->Target();
  if (target.Empty()) return false;
  if (picture.pixels.empty() || width <= 0 || height <= 0) return true;
  POINT origin = dc->ToSurface(0, 0);
  double sx = origin.x + x, sy = origin.y + y;
  // Pixel bounds, held to a range far beyond any surface so that they stay ints.
  auto pixel = [](double v) { return static_cast<LONG>(std::clamp(v, -1e9, 1e9)); };
  RECT bounds{pixel(std::floor(sx)), pixel(std::floor(sy)), pixel(std::ceil(sx + width)),
              pixel(std::ceil(sy + height))};
  RegionPtr clip = dc->DrawableRegion();
  bool unscaled = width == picture.width && height == picture.height;

  // Bottom-up rows: compose in the memory's own row order, with the picture
  // flipped instead of the surface. Transformed composition is several times
  // slower than a plain one, and this is the layered window's every frame.
  Surface view = target;
  const platform::PixelBuffer* source = &picture;
  platform::PixelBuffer flipped;
  RegionPtr memoryClip;
  double drawY = sy;
  if (target.Is32() && target.stride < 0) {
    view.top = target.Row(target.height - 1);
    view.stride = -target.stride;
    flipped = platform::PixelBuffer(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
      std::memcpy(flipped.Row(y), picture.Row(picture.height - 1 - y), static_cast<std::size_t>(picture.width) * 4);
    source = &flipped;
    drawY = target.height - (sy + height);
    memoryClip = RegionPtr(cairo_region_create());
    for (int i = 0, n = cairo_region_num_rectangles(clip.get()); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(clip.get(), i, &r);
      r.y = target.height - (r.y + r.height);
      cairo_region_union_rectangle(memoryClip.get(), &r);
    }
  }
  RECT drawBounds{bounds.left, pixel(std::floor(drawY)), bounds.right, pixel(std::ceil(drawY + height))};

  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(source->pixels.data())), CAIRO_FORMAT_ARGB32,
      source->width, source->height, source->width * 4);
  DrawWithCairo(view, memoryClip ? memoryClip.get() : clip.get(), drawBounds, [&](cairo_t* cr) {
    cairo_translate(cr, sx, drawY);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_scale(cr, width / picture.width, height / picture.height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // Edge pixels repeat outward, so that a scaled picture keeps sharp edges.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    if (opacity >= 1.0) {
      cairo_fill(cr);
    } else {
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, opacity);
    }
  });
  cairo_surface_destroy(image);
  if (dc->OpaqueTarget()) ForceOpaque(target, clip.get(), bounds);
  dc->Changed(bounds);
  return true;
}

}  // namespace kavro::gdi::detail
