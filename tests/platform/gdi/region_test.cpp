/*
 * Tests region building and comparison: CombineRgn in each mode, point tests, offsets, equality,
 * and regions made from RGNDATA buffers. Helpers build RGNDATA bytes from a rectangle list, turn
 * them into regions through ExtCreateRegion, and read a region's data back as bytes. This lets two
 * regions be compared both with EqualRgn and byte for byte, including a shape built three
 * different ways.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

// Region data of a region, as bytes, for comparing two regions exactly.
std::vector<BYTE> Data(HRGN region) {
  // The first call, with no buffer, returns the size needed. The second must fill exactly that
  // many bytes.
  DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<BYTE> bytes(size);
  EXPECT_EQ(GetRegionData(region, size, reinterpret_cast<RGNDATA*>(bytes.data())), size);
  return bytes;
}

// Region data built the way a caller fills a buffer: header, then rectangles.
std::vector<BYTE> Build(const std::vector<RECT>& rects) {
  std::vector<BYTE> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER h;
  h.dwSize = sizeof h;
  h.iType = RDH_RECTANGLES;
  h.nCount = static_cast<DWORD>(rects.size());
  // rcBound is left as an empty, inverted box instead of the rectangles' bounds.
  h.rcBound = RECT{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(), 0, 0};
  std::memcpy(bytes.data(), &h, sizeof h);
  // The guard keeps a possibly null data() pointer of an empty list away from memcpy.
  if (!rects.empty()) std::memcpy(bytes.data() + sizeof h, rects.data(), rects.size() * sizeof(RECT));
  return bytes;
}

HRGN Create(const std::vector<BYTE>& bytes) {
  return ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), reinterpret_cast<const RGNDATA*>(bytes.data()));
}

// One-pixel-high runs of a shape: a disc with a hole, row by row.
std::vector<RECT> Runs(int size) {
  std::vector<RECT> runs;
  int c = size / 2;
  for (int y = 0; y < size; ++y) {
    int x = 0;
    while (x < size) {
      auto opaque = [&](int px) {
        int d = (px - c) * (px - c) + (y - c) * (y - c);
        return d <= c * c && d > (c / 3) * (c / 3);
      };
      while (x < size && !opaque(x)) ++x;
      int start = x;
      while (x < size && opaque(x)) ++x;
      if (x > start) runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  return runs;
}

}  // namespace

TEST(Region, CombineAnswersTheResultingShape) {
  struct Case {
    int mode;
    int type;
    RECT box;
  } cases[] = {
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},   {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}}, {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN dest = CreateRectRgn(0, 0, 0, 0);
    // RGN_COPY takes only the first source, so no second region is passed for it.
    EXPECT_EQ(CombineRgn(dest, a, c.mode == RGN_COPY ? nullptr : b, c.mode), c.type) << c.mode;
    RECT box;
    EXPECT_EQ(GetRgnBox(dest, &box), c.type);
    EXPECT_EQ(box, c.box) << c.mode;
    for (HRGN r : {a, b, dest}) DeleteObject(r);
  }
  HRGN a = CreateRectRgn(0, 0, 2, 2);
  HRGN b = CreateRectRgn(4, 4, 6, 6);
  // The destination may also be a source. The two squares are disjoint, so their intersection is
  // empty.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);  // destination may be a source
  EXPECT_EQ(CombineRgn(a, a, b, 99), ERROR);
  DeleteObject(b);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), ERROR);  // deleted source
  DeleteObject(a);
}

TEST(Region, PointsOffsetsAndBoxes) {
  HRGN r = CreateRectRgn(10, 20, 30, 40);
  EXPECT_TRUE(PtInRegion(r, 10, 20));
  EXPECT_FALSE(PtInRegion(r, 30, 20));  // right and bottom edges are outside
  EXPECT_FALSE(PtInRegion(r, 10, 40));
  EXPECT_EQ(OffsetRgn(r, -10, 5), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{0, 25, 20, 45}));
  RECT inverted{30, 40, 10, 20};
  HRGN same = CreateRectRgnIndirect(&inverted);  // corners in any order
  OffsetRgn(same, -10, 5);
  EXPECT_TRUE(EqualRgn(r, same));
  DeleteObject(r);
  DeleteObject(same);
}

TEST(Region, ManyOneRowRectanglesEqualTheSameShapeBuiltAtOnce) {
  std::vector<RECT> runs = Runs(90);
  ASSERT_GT(runs.size(), 100u);
  HRGN whole = Create(Build(runs));
  ASSERT_NE(whole, nullptr);

  // In batches combined with RGN_OR, as a region builder with a bounded
  // buffer does, and one rectangle at a time.
  HRGN batched = nullptr;
  for (std::size_t i = 0; i < runs.size(); i += 40) {
    // Batches of 40 runs, with the last batch shorter.
    std::vector<RECT> part(runs.begin() + static_cast<long>(i),
                           runs.begin() + static_cast<long>(std::min(i + 40, runs.size())));
    HRGN piece = Create(Build(part));
    if (!batched) {
      batched = piece;
    } else {
      CombineRgn(batched, batched, piece, RGN_OR);
      DeleteObject(piece);
    }
  }
  HRGN single = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : runs) {
    HRGN one = CreateRectRgnIndirect(&r);
    CombineRgn(single, single, one, RGN_OR);
    DeleteObject(one);
  }
  EXPECT_TRUE(EqualRgn(whole, batched));
  EXPECT_TRUE(EqualRgn(whole, single));
  // The data must match byte for byte, not only in shape: the order and merging of rectangles must
  // not depend on how the region was built.
  EXPECT_EQ(Data(whole), Data(batched));
  EXPECT_EQ(Data(whole), Data(single));

  // The data describe the region: rebuilding from them gives it back.
  std::vector<BYTE> data = Data(whole);
  RGNDATAHEADER h;
  std::memcpy(&h, data.data(), sizeof h);
  // The header is 32 bytes, and each rectangle takes 16, so nRgnSize is the count times 16. The
  // bound spans the whole disc: row 0 holds the single pixel x = 45, and row 45 reaches x = 90.
  EXPECT_EQ(h.dwSize, 32u);
  EXPECT_EQ(h.iType, RDH_RECTANGLES);
  EXPECT_EQ(h.nRgnSize, h.nCount * sizeof(RECT));
  EXPECT_EQ(h.rcBound, (RECT{0, 0, 90, 90}));
  HRGN rebuilt = Create(data);
  EXPECT_TRUE(EqualRgn(whole, rebuilt));

  // The square sits within about 1.4 pixels of the centre, well inside the radius-15 hole, so
  // adding it changes the shape.
  HRGN differs = CreateRectRgn(44, 44, 46, 46);  // inside the hole
  CombineRgn(differs, differs, whole, RGN_OR);
  EXPECT_FALSE(EqualRgn(whole, differs));
  for (HRGN r : {whole, batched, single, rebuilt, differs}) DeleteObject(r);
}

TEST(Region, ExtCreateRegionRefusesMalformedData) {
  std::vector<BYTE> good = Build({RECT{0, 0, 2, 2}, RECT{4, 0, 6, 2}});
  HRGN ok = Create(good);
  EXPECT_NE(ok, nullptr);
  DeleteObject(ok);

  std::vector<BYTE> empty = Build({});
  // An empty rectangle list still makes a valid region, one with nothing in it.
  HRGN none = Create(empty);
  RECT box;
  EXPECT_EQ(GetRgnBox(none, &box), NULLREGION);
  DeleteObject(none);

  // Each malformed buffer is a copy of the good one with only its header edited.
  auto withHeader = [&](auto edit) {
    std::vector<BYTE> bytes = good;
    RGNDATAHEADER h;
    std::memcpy(&h, bytes.data(), sizeof h);
    edit(h);
    std::memcpy(bytes.data(), &h, sizeof h);
    return bytes;
  };
  // Claims far more rectangles than the bytes hold, names a type other than RDH_RECTANGLES, and
  // gives a header size smaller than the header.
  std::vector<BYTE> countTooLarge = withHeader([](RGNDATAHEADER& h) { h.nCount = 1000000; });
  std::vector<BYTE> wrongType = withHeader([](RGNDATAHEADER& h) { h.iType = 2; });
  std::vector<BYTE> shortHeader = withHeader([](RGNDATAHEADER& h) { h.dwSize = 16; });
  EXPECT_EQ(Create(countTooLarge), nullptr);
  EXPECT_EQ(Create(wrongType), nullptr);
  EXPECT_EQ(Create(shortHeader), nullptr);
  // A length of 20 is shorter than the 32-byte header, and one byte short cuts the last rectangle.
  EXPECT_EQ(ExtCreateRegion(nullptr, 20, reinterpret_cast<const RGNDATA*>(good.data())), nullptr);
  EXPECT_EQ(
      ExtCreateRegion(nullptr, static_cast<DWORD>(good.size()) - 1, reinterpret_cast<const RGNDATA*>(good.data())),
      nullptr);
  EXPECT_EQ(GetRegionData(nullptr, 0, nullptr), 0u);
}
