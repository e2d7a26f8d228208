// Reading the client's resources back through the raw resource functions, for
// the tests of the artwork.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/res/resources.h"

namespace kavro::res::testing {

// The bytes of a resource, empty when it is missing.
inline std::span<const std::uint8_t> RawResource(LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(nullptr, name, type);
  if (found == nullptr) return {};
  const DWORD size = SizeofResource(nullptr, found);
  const void* data = LockResource(LoadResource(nullptr, found));
  if (data == nullptr) return {};
  return {static_cast<const std::uint8_t*>(data), size};
}

inline std::uint32_t Le32(std::span<const std::uint8_t> b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint16_t Le16(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t Be32(std::span<const std::uint8_t> b, size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// A 24-bit bitmap resource as the table serves it: BITMAPINFOHEADER, then
// bottom-up rows padded to four bytes.
struct Dib {
  std::span<const std::uint8_t> bytes;
  int width() const { return static_cast<std::int32_t>(Le32(bytes, 4)); }
  int height() const { return static_cast<std::int32_t>(Le32(bytes, 8)); }
  int bit_count() const { return Le16(bytes, 14); }
  size_t row_bytes() const { return (static_cast<size_t>(width()) * 3 + 3) & ~size_t{3}; }
  // (x, y) counted from the top-left corner.
  Rgb at(int x, int y) const {
    const size_t offset = 40 + (height() - 1 - y) * row_bytes() + x * 3;
    return {bytes[offset + 2], bytes[offset + 1], bytes[offset]};
  }
};

}  // namespace kavro::res::testing
