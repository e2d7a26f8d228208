/*
 * Turns cairo ARGB32 surfaces into 24-bit pictures and writes them as .bmp or .png files. PixelAt
 * reads one premultiplied pixel and undoes the premultiplication. The two conversions walk the
 * surface row by row and pass kept colours through OffKey, so only pixels that are keyed out carry
 * the key colour. EncodeBmp builds the whole file in memory with the little-endian helpers. Each
 * conversion and each write flushes the surface first, so that pending drawing reaches its pixel
 * data.
 */
#include "image.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace kavro::artwork {

namespace {

struct Argb {
  std::uint8_t a, r, g, b;  // colour not premultiplied
};

Argb PixelAt(cairo_surface_t* surface, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Cairo stores each ARGB32 pixel as a native-endian 32-bit word with alpha in the top byte; the
  // pixel starts at y * stride + x * 4 bytes.
  const auto value = *reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4);
  const std::uint8_t a = value >> 24;
  const auto unpremultiply = [a](std::uint32_t c) -> std::uint8_t {
    // Adding a / 2 rounds to nearest: a = 128, c = 64 gives (16320 + 64) / 128 = 128. Zero alpha
    // yields black and avoids dividing by zero.
    return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);
  };
  return {a, unpremultiply((value >> 16) & 0xFF), unpremultiply((value >> 8) & 0xFF), unpremultiply(value & 0xFF)};
}

Rgb OffKey(Rgb c) {
  // Only an exact match moves, e.g. (92, 92, 92) becomes (92, 92, 93).
  if (c == kKey) c.b = kKeyBlue + 1;
  return c;
}

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace

Surface NewSurface(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Context NewContext(cairo_surface_t* surface) { return Context(cairo_create(surface)); }

Image24 ToOpaqueImage(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  Image24 image{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Argb p = PixelAt(surface, x, y);
      // The error names the first non-opaque pixel in row-major order.
      if (p.a != 255)
        throw std::runtime_error("opaque picture has a see-through pixel at " + std::to_string(x) + "," +
                                 std::to_string(y));
      image.pixels.push_back(OffKey({p.r, p.g, p.b}));
    }
  }
  return image;
}

Image24 ToKeyedImage(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  Image24 image{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Argb p = PixelAt(surface, x, y);
      // Alpha 128 or more keeps its colour; alpha 127 becomes the key.
      image.pixels.push_back(p.a >= 128 ? OffKey({p.r, p.g, p.b}) : kKey);
    }
  }
  return image;
}

std::vector<std::uint8_t> EncodeBmp(const Image24& image) {
  // Rows round up to four bytes: width 29 gives 87 bytes, and (87 + 3) & ~3 is 88.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
  const std::uint32_t pixel_bytes = row_bytes * image.height;
  constexpr std::uint32_t kHeaders = 14 + 40;
  std::vector<std::uint8_t> out;
  out.reserve(kHeaders + pixel_bytes);
  // BITMAPFILEHEADER
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, kHeaders + pixel_bytes);
  PutLe32(out, 0);  // reserved
  PutLe32(out, kHeaders);
  // BITMAPINFOHEADER
  PutLe32(out, 40);
  PutLe32(out, image.width);
  PutLe32(out, image.height);  // positive: rows bottom-up
  PutLe16(out, 1);             // planes
  PutLe16(out, 24);            // bits per pixel
  PutLe32(out, 0);             // BI_RGB
  PutLe32(out, pixel_bytes);
  PutLe32(out, 2835);  // 72 dpi in pixels per metre
  PutLe32(out, 2835);
  PutLe32(out, 0);  // colours used
  PutLe32(out, 0);  // colours important
  // The positive height in the header means bottom-up rows, while Image24 is top-down, so y runs
  // backwards.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& p = image.at(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    // For width 29 this writes one zero byte after the 87 pixel bytes.
    for (std::uint32_t pad = image.width * 3; pad < row_bytes; ++pad) out.push_back(0);
  }
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A single stream check after writing also catches a file that failed to open.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

void WriteBmp(const std::filesystem::path& path, const Image24& image) { WriteFile(path, EncodeBmp(image)); }

void WritePng(const std::filesystem::path& path, cairo_surface_t* surface) {
  std::filesystem::create_directories(path.parent_path());
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kavro::artwork
