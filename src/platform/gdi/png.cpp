// PNG files in and out through cairo, whose image format is the pixel
// buffers' own: premultiplied BGRA.
#include <cairo.h>

#include <cstring>

#include "platform/gdi/device_context.h"

namespace kavro::gdi {

namespace {

// The byte span cairo's PNG reader pulls from, and how far it has got; offset never passes
// bytes.size() because ReadChunk checks before advancing.
struct Reader {
  std::span<const BYTE> bytes;
  std::size_t offset = 0;
};

// Hands cairo exactly `length` bytes or fails: a request past the end returns a read error instead
// of a short read, so a truncated file turns into an error status on the surface. The subtraction
// cannot wrap because offset stays at or below the size.
cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->bytes.size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->offset, length);
  r->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool DecodePng(std::span<const BYTE> png, platform::PixelBuffer& out) {
  static constexpr BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Input shorter than the eight-byte PNG signature, or not starting with it, is refused before
  // cairo sees it, and `out` is left untouched.
  if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) return false;
  Reader reader{png};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadChunk, &reader);
  // The decoded surface is checked by status and destroyed at the end on both paths.
  bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    cairo_surface_t* argb = image;
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
      // Opaque and grey images come in other formats: paint them into ARGB32.
      argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_t* cr = cairo_create(argb);
      cairo_set_source_surface(cr, image, 0, 0);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    cairo_surface_flush(argb);
    // Rows are copied one by one because cairo's stride may be wider than w * 4 bytes.
    out = platform::PixelBuffer(w, h);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < h; ++y) std::memcpy(out.Row(y), data + static_cast<std::ptrdiff_t>(y) * stride, w * 4u);
    if (argb != image) cairo_surface_destroy(argb);
    // A zero-sized image still reports failure, though `out` has by then been replaced with an
    // empty buffer.
    ok = w > 0 && h > 0;
  }
  cairo_surface_destroy(image);
  return ok;
}

bool WritePng(const platform::PixelBuffer& pixels, const std::filesystem::path& path) {
  // cairo wraps the pixels in place with a stride of exactly width * 4, so rows are taken as
  // packed; writing a PNG only reads them.
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.pixels.data())), CAIRO_FORMAT_ARGB32,
      pixels.width, pixels.height, pixels.width * 4);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace kavro::gdi
