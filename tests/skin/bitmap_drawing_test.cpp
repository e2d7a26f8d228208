// The image button's drawing helpers: the region of a bitmap's opaque
// pixels (exact key match, top row first, batches of 2000 runs) and the
// whole-bitmap copies with and without the key colour.
#include <gtest/gtest.h>

#include "skin/bitmap_drawing.h"
#include "skin_fixture.h"

namespace kavro::skin::testing {
namespace {

class Region {
 public:
  explicit Region(HRGN r) : m_r(r) {}
  ~Region() {
    if (m_r) DeleteObject(m_r);
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  HRGN get() const { return m_r; }

 private:
  HRGN m_r;
};

class Bitmap {
 public:
  explicit Bitmap(HBITMAP b) : m_b(b) {}
  ~Bitmap() {
    if (m_b) DeleteObject(m_b);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  HBITMAP get() const { return m_b; }

 private:
  HBITMAP m_b;
};

struct RegionCase {
  const char* name;
  std::vector<std::string> rows;
  RECT box;  // bounding box of the expected region; empty for none
};

TEST(CreateRegionFromBitmapTest, CoversExactlyTheNonKeyPixels) {
  const RegionCase cases[] = {
      {"all key colour", {"....", "....", "...."}, {}},
      {"one pixel off the key is opaque", {"....", ".~..", "...."}, {1, 1, 2, 2}},
      {"top row stays on top", {"#...", "....", "...."}, {0, 0, 1, 1}},
      {"bottom row stays at the bottom", {"....", "....", "...#"}, {3, 2, 4, 3}},
      {"rounded plate", {".##.", "####", ".##."}, {0, 0, 4, 3}},
      {"runs split by key pixels", {"#.#.#", "....."}, {0, 0, 5, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap bitmap(BitmapFromRows(c.rows));
    Region region(CreateRegionFromBitmap(bitmap.get()));
    ASSERT_NE(region.get(), nullptr);
    RECT box{};
    const int type = GetRgnBox(region.get(), &box);
    if (c.box == RECT{}) {
      EXPECT_EQ(type, NULLREGION);
      continue;
    }
    EXPECT_EQ(box, c.box);
    Region expected(RegionOfOpaquePixels(PixelsFromRows(c.rows)));
    EXPECT_TRUE(EqualRgn(region.get(), expected.get()));
  }
}

TEST(CreateRegionFromBitmapTest, NoBitmapGivesNoRegion) {
  EXPECT_EQ(CreateRegionFromBitmap(nullptr), nullptr);
  EXPECT_EQ(CreateRegionFromBitmap(reinterpret_cast<HBITMAP>(0x1234)), nullptr);
}

// Rows of `width` pixels: opaque where (x + y) is even or (7x + 3y) % 11 is
// 0, which gives runs of many lengths; `alternate` gives "#.#." rows instead.
std::vector<std::string> Pattern(int width, int height, bool alternate) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const bool opaque = alternate ? x % 2 == 0 : ((x + y) % 2 == 0 || (x * 7 + y * 3) % 11 == 0);
      row += opaque ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// More runs than one batch holds: the batches merged together must equal
// the region built from all runs at once.
TEST(CreateRegionFromBitmapTest, ManyRunsEqualTheRegionBuiltInOneStep) {
  const struct {
    int width, height;
    bool alternate;
    std::size_t runs;
  } cases[] = {
      {7, 3, false, 11},       // one small batch
      {119, 40, false, 2168},  // a portal plate's size, just past one batch
      {100, 40, true, 2000},   // exactly one batch, nothing left for the last one
      {301, 41, false, 5614},  // several batches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto rows = Pattern(c.width, c.height, c.alternate);
    ASSERT_EQ(OpaqueRuns(PixelsFromRows(rows)).size(), c.runs);
    Bitmap bitmap(BitmapFromRows(rows));
    Region region(CreateRegionFromBitmap(bitmap.get()));
    Region expected(RegionOfOpaquePixels(PixelsFromRows(rows)));
    ASSERT_NE(region.get(), nullptr);
    EXPECT_TRUE(EqualRgn(region.get(), expected.get()));
  }
}

// The launcher's 24-bit button bitmaps: the shape follows their key pixels.
TEST(CreateRegionFromBitmapTest, ResourceBitmapsGiveTheirOpaqueShape) {
  for (UINT id : {145u, 182u, 174u, 177u}) {
    SCOPED_TRACE(id);
    Bitmap bitmap(LoadBitmapW(nullptr, MAKEINTRESOURCEW(id)));
    ASSERT_NE(bitmap.get(), nullptr);
    Region region(CreateRegionFromBitmap(bitmap.get()));
    Region expected(RegionOfOpaquePixels(BitmapPixels(bitmap.get())));
    EXPECT_TRUE(EqualRgn(region.get(), expected.get()));
    RECT box{};
    EXPECT_EQ(GetRgnBox(region.get(), &box), COMPLEXREGION);  // key-coloured corners are left out
  }
}

TEST(DrawBitmapTest, CopiesWholeBitmapWithOrWithoutTheKey) {
  Bitmap source(BitmapFromRows({".#", "#."}));
  struct Case {
    bool transparent;
    std::uint32_t keyPixel;  // what (2, 3), a key pixel of the source, shows afterwards
  } cases[] = {{false, Opaque(RGB(92, 92, 92))}, {true, Opaque(RGB(0, 0, 255))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparent);
    HDC dc = CreateCompatibleDC(nullptr);
    Bitmap canvas(CreateCompatibleBitmap(dc, 6, 6));
    HGDIOBJ old = SelectObject(dc, canvas.get());
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 6, 6};
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    if (c.transparent) {
      DrawBitmapTransparent(dc, source.get(), RGB(92, 92, 92), 2, 3);
    } else {
      DrawBitmap(dc, source.get(), 2, 3);
    }
    SelectObject(dc, old);
    const auto p = BitmapPixels(canvas.get());
    EXPECT_EQ(p.At(2, 3), c.keyPixel);
    EXPECT_EQ(p.At(3, 3), Opaque(RGB(200, 0, 0)));
    EXPECT_EQ(p.At(2, 4), Opaque(RGB(200, 0, 0)));
    EXPECT_EQ(p.At(4, 3), Opaque(RGB(0, 0, 255)));  // nothing beyond the bitmap's own size
    EXPECT_EQ(p.At(1, 3), Opaque(RGB(0, 0, 255)));
    DeleteDC(dc);
  }
}

}  // namespace
}  // namespace kavro::skin::testing
