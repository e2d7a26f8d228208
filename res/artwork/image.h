// Pictures as the artwork program hands them out: 24-bit bitmaps for the skin
// (written as .bmp files) and RGBA pictures (written as .png files).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace kavro::artwork {

// The colour that the client treats as see-through in its bitmaps.
inline constexpr std::uint8_t kKeyRed = 92, kKeyGreen = 92, kKeyBlue = 92;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kKey{kKeyRed, kKeyGreen, kKeyBlue};

// A 24-bit picture, rows top-down.
struct Image24 {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface NewSurface(int width, int height);  // ARGB32, fully transparent
Context NewContext(cairo_surface_t* surface);

// A picture drawn without see-through parts: every pixel must be opaque.
// Pixels that happen to come out in the key colour are moved off it by one
// step of blue, so that nothing becomes see-through by accident.
Image24 ToOpaqueImage(cairo_surface_t* surface);

// A picture whose transparent parts become the key colour: a pixel at least
// half covered shows its own colour (moved off the key colour if needed), any
// other pixel is the key colour exactly. The outline is therefore hard, as the
// key leaves no room for partial coverage.
Image24 ToKeyedImage(cairo_surface_t* surface);

// A .bmp file: 14-byte file header, 40-byte info header, 24-bit bottom-up rows
// padded to four bytes.
std::vector<std::uint8_t> EncodeBmp(const Image24& image);

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteBmp(const std::filesystem::path& path, const Image24& image);
void WritePng(const std::filesystem::path& path, cairo_surface_t* surface);

}  // namespace kavro::artwork
