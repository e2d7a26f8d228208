// The pixels of a window or a bitmap: 32 bits per pixel, rows top-down,
// stride = width * 4, each pixel a native-endian 0xAARRGGBB value, so the bytes
// in memory are blue, green, red, alpha as in a 32-bit device-independent
// bitmap, and the layout is cairo's ARGB32. Colour values are premultiplied by
// alpha where alpha matters (per-pixel-alpha windows); opaque drawing keeps
// alpha 255.
#pragma once

#include <cstdint>
#include <vector>

namespace kavro::platform {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height values

  PixelBuffer() = default;
  PixelBuffer(int w, int h, std::uint32_t fill = 0)
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(static_cast<std::size_t>(width) * height, fill) {}

  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

}  // namespace kavro::platform
