// The client's artwork as the resource table serves it: sizes and formats
// that the windows rely on, the see-through key colour where the launcher's
// buttons need it and nowhere else, and hot images brighter than normal ones.
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/res/resources.h"
#include "resource_bytes.h"

namespace kavro::res::testing {
namespace {

// The same grey the presenter test program uses as its colour key; bitmap pixels equal to it are
// meant to show the launcher's background.
constexpr Rgb kKey{92, 92, 92};

// One bitmap resource: its id and the size every format check expects.
struct BitmapCase {
  int id;
  int width, height;
  bool keyed;  // shows the launcher's background through key-coloured pixels
};

// Both the format test and the key-colour test run over every entry; only the launcher's buttons
// are keyed.
constexpr BitmapCase kBitmaps[] = {
    // Frame pieces.
    {142, 6, 5, false},
    {143, 6, 27, false},
    {144, 6, 27, false},
    {140, 6, 5, false},
    {141, 6, 5, false},
    {137, 6, 5, false},
    {138, 6, 5, false},
    {139, 6, 5, false},
    // Caption buttons.
    {148, 18, 18, false},
    {149, 18, 18, false},
    {154, 18, 18, false},
    {155, 18, 18, false},
    {160, 18, 18, false},
    {161, 18, 18, false},
    {151, 18, 18, false},
    {152, 18, 18, false},
    {157, 18, 18, false},
    {158, 18, 18, false},
    {169, 38, 18, false},
    {170, 38, 18, false},
    {165, 38, 18, false},
    {166, 38, 18, false},
    {163, 38, 18, false},
    {164, 38, 18, false},
    {167, 38, 18, false},
    {168, 38, 18, false},
    {171, 38, 18, false},
    {172, 38, 18, false},
    {1008, 38, 18, false},
    {1009, 38, 18, false},
    // The launcher's buttons.
    {145, 29, 29, true},
    {146, 29, 29, true},
    {147, 29, 29, true},
    {182, 28, 28, true},
    {183, 28, 28, true},
    {184, 28, 28, true},
    {173, 119, 40, true},
    {174, 119, 40, true},
    {175, 119, 40, true},
    {176, 119, 40, true},
    {177, 119, 40, true},
    {178, 119, 40, true},
    {179, 119, 40, true},
    {180, 119, 40, true},
};

// Wraps the raw bytes of the RT_BITMAP resource with this id; a missing resource shows up as too
// few bytes in the format test.
Dib LoadDib(int id) { return Dib{RawResource(MAKEINTRESOURCEW(id), RT_BITMAP)}; }

// The header fields are read at their fixed BITMAPINFOHEADER offsets: size at 0, planes at 12,
// compression at 16.
TEST(Artwork, BitmapsAre24BitWithTheirSizes) {
  for (const auto& c : kBitmaps) {
    SCOPED_TRACE(c.id);
    const Dib dib = LoadDib(c.id);
    ASSERT_GE(dib.bytes.size(), 40u) << "missing";
    EXPECT_EQ(Le32(dib.bytes, 0), 40u) << "BITMAPINFOHEADER size";
    EXPECT_EQ(dib.width(), c.width);
    EXPECT_EQ(dib.height(), c.height) << "positive height: rows bottom-up";
    EXPECT_EQ(Le16(dib.bytes, 12), 1) << "planes";
    EXPECT_EQ(dib.bit_count(), 24);
    EXPECT_EQ(Le32(dib.bytes, 16), 0u) << "BI_RGB";
    // Equality with header plus pixel rows means nothing else is stored: no file header, no
    // palette, no trailing bytes.
    EXPECT_EQ(dib.bytes.size(), 40 + dib.row_bytes() * c.height) << "no file header, no palette";
  }
}

// Key-coloured pixels must be exactly the background around the shape: all
// four corners, and every key pixel reachable from the edge through key
// pixels (a key pixel inside the shape would be a hole). Bitmaps without
// see-through parts have none at all.
TEST(Artwork, KeyColourOnlyWhereTheBackgroundShows) {
  // Flood fill from the border: every edge pixel is seeded, and key pixels reached through other
  // key pixels are marked as outside.
  for (const auto& c : kBitmaps) {
    SCOPED_TRACE(c.id);
    const Dib dib = LoadDib(c.id);
    ASSERT_EQ(dib.bit_count(), 24);
    const int w = dib.width(), h = dib.height();
    std::vector<char> outside(static_cast<size_t>(w) * h, 0);
    std::vector<std::array<int, 2>> todo;
    for (int x = 0; x < w; ++x) todo.insert(todo.end(), {{x, 0}, {x, h - 1}});
    for (int y = 0; y < h; ++y) todo.insert(todo.end(), {{0, y}, {w - 1, y}});
    // Duplicates and out-of-range neighbours are pushed freely; this check drops them, so each
    // pixel is marked at most once.
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      if (x < 0 || y < 0 || x >= w || y >= h || outside[y * w + x] || !(dib.at(x, y) == kKey)) continue;
      outside[y * w + x] = 1;
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int key_pixels = 0, enclosed_key_pixels = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (dib.at(x, y) == kKey) {
          ++key_pixels;
          if (!outside[y * w + x]) ++enclosed_key_pixels;
        }
    // Any key pixel the fill could not reach lies inside the shape and would show as a hole.
    EXPECT_EQ(enclosed_key_pixels, 0);
    if (c.keyed) {
      for (auto [x, y] : {std::array{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(dib.at(x, y), kKey) << "corner " << x << "," << y;
      // Key pixels must stay under three quarters of the image; for a 29x29 button that is 841/2 +
      // 841/4 = 420 + 210 = 630.
      EXPECT_LT(key_pixels, w * h / 2 + w * h / 4) << "the shape itself must be there";
    } else {
      EXPECT_EQ(key_pixels, 0);
    }
  }
}

// Weighted average of red, green and blue over the pixels that are not key colour, so see-through
// background does not dilute it; an all-key image gives 0.
double MeanLuminance(const Dib& dib) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < dib.height(); ++y)
    for (int x = 0; x < dib.width(); ++x) {
      const Rgb p = dib.at(x, y);
      if (p == kKey) continue;
      sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
      ++count;
    }
  return count == 0 ? 0 : sum / count;
}

// Each pair lists the normal image first and the hot one second; the hot mean must exceed the
// normal by more than 5.
TEST(Artwork, HotImagesAreBrighterThanNormalOnes) {
  const struct {
    int normal, hot;
  } pairs[] = {
      {148, 149}, {154, 155},   {160, 161}, {151, 152}, {157, 158}, {169, 170}, {165, 166}, {163, 164}, {167, 168},
      {171, 172}, {1008, 1009}, {145, 146}, {182, 183}, {174, 173}, {176, 175}, {178, 177}, {180, 179},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(::testing::Message() << p.normal << " / " << p.hot);
    EXPECT_GT(MeanLuminance(LoadDib(p.hot)), MeanLuminance(LoadDib(p.normal)) + 5);
  }
}

// Reads the IHDR fields straight from the bytes, big-endian at their standard offsets, without
// decoding the image.
struct Png {
  std::span<const std::uint8_t> bytes;
  bool has_signature() const {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // More than 33 bytes must be present, the span of signature plus the whole IHDR chunk, before
    // the type and any field are read.
    return bytes.size() > 33 && std::memcmp(bytes.data(), kSignature, 8) == 0 &&
           std::memcmp(bytes.data() + 12, "IHDR", 4) == 0;
  }
  std::uint32_t width() const { return Be32(bytes, 16); }
  std::uint32_t height() const { return Be32(bytes, 20); }
  int bit_depth() const { return bytes[24]; }
  int colour_type() const { return bytes[25]; }  // 6: RGBA
};

// Decodes the PNG to read its alpha channel.
class DecodedPng {
 public:
  // cairo pulls the stream through Read with this object as closure, consuming rest_ as it goes; a
  // decode failure leaves an error surface that ok() reports.
  explicit DecodedPng(std::span<const std::uint8_t> bytes) : rest_(bytes) {
    surface_ = cairo_image_surface_create_from_png_stream(&DecodedPng::Read, this);
  }
  ~DecodedPng() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  // Cairo's decoded image is 32-bit ARGB with alpha in the top byte; no bounds check, so callers
  // keep x and y inside the image.
  int alpha(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
  }

 private:
  static cairo_status_t Read(void* self, unsigned char* data, unsigned int length) {
    auto& rest = static_cast<DecodedPng*>(self)->rest_;
    // Fewer bytes left than cairo asks for is a read error, so a truncated PNG fails instead of
    // reading past the span.
    if (rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest.data(), length);
    rest = rest.subspan(length);
    return CAIRO_STATUS_SUCCESS;
  }
  std::span<const std::uint8_t> rest_;
  cairo_surface_t* surface_ = nullptr;
};

TEST(Artwork, LauncherBackgroundIsASoftEdgedRgbaPng) {
  const Png png{RawResource(MAKEINTRESOURCEW(185), u"PNG")};
  ASSERT_TRUE(png.has_signature());
  EXPECT_EQ(png.width(), 1065u);
  EXPECT_EQ(png.height(), 655u);
  EXPECT_EQ(png.bit_depth(), 8);
  EXPECT_EQ(png.colour_type(), 6);

  const DecodedPng image(png.bytes);
  ASSERT_TRUE(image.ok());
  // See-through corners and margins.
  for (auto [x, y] : {std::array{0, 0}, {1064, 0}, {0, 654}, {1064, 654}, {532, 2}, {532, 652}, {40, 330}, {1030, 330}})
    EXPECT_EQ(image.alpha(x, y), 0) << x << "," << y;
  // Opaque wherever the launcher puts something: the browser's panel, the
  // window buttons, the portal plates, and the logo's place above the panel.
  const struct {
    int left, top, right, bottom;
  } opaque_boxes[] = {
      {228, 179, 831, 500}, {880, 107, 909, 136}, {840, 107, 868, 135}, {281, 528, 826, 568}, {380, 80, 680, 160},
  };
  // Every third pixel in each direction is sampled inside each box, and one that is not fully
  // opaque stops the test.
  for (const auto& box : opaque_boxes)
    for (int y = box.top; y < box.bottom; y += 3)
      for (int x = box.left; x < box.right; x += 3) ASSERT_EQ(image.alpha(x, y), 255) << x << "," << y;
  // Soft: across the left and right edges at mid-height, alpha climbs from 0 to
  // 255 through many steps rather than being cut.
  for (const int from : {0, 1064}) {
    SCOPED_TRACE(from);
    const int step = from == 0 ? 1 : -1;
    int partial = 0;
    for (int x = from; x != 532; x += step) {
      const int a = image.alpha(x, 330);
      if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GT(partial, 8);
  }
}

TEST(Artwork, IconIsAnRgbaPngWithTransparentCorners) {
  const Png png{RawResource(MAKEINTRESOURCEW(128), RT_ICON)};
  ASSERT_TRUE(png.has_signature());
  EXPECT_EQ(png.width(), 64u);
  EXPECT_EQ(png.height(), 64u);
  EXPECT_EQ(png.colour_type(), 6);
  const DecodedPng image(png.bytes);
  ASSERT_TRUE(image.ok());
  // Both corners must be fully transparent and the centre fully opaque.
  EXPECT_EQ(image.alpha(0, 0), 0);
  EXPECT_EQ(image.alpha(63, 63), 0);
  EXPECT_EQ(image.alpha(32, 32), 255);
}

}  // namespace
}  // namespace kavro::res::testing
