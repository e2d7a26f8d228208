// CRect, CPoint and CStringArray: the edge rules the system code relies on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/afx/geometry.h"
#include "platform/afx/string_array.h"

namespace {

TEST(CRectTest, PointsOnTheLeftAndTopEdgesAreInsideThoseOnTheRightAndBottomAreNot) {
  const CRect r(10, 20, 30, 40);
  struct Case {
    POINT p;
    bool inside;
  } cases[] = {{{10, 20}, true}, {{29, 39}, true}, {{30, 25}, false}, {{15, 40}, false}, {{9, 25}, false}};
  // Left and top edges are inside, right and bottom edges are not: (29,39) is inside and (30,25)
  // is outside.
  for (const auto& c : cases) EXPECT_EQ(r.PtInRect(c.p) != FALSE, c.inside) << c.p.x << "," << c.p.y;
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 20);
  // A rectangle of zero width contains no point at all.
  EXPECT_FALSE(CRect(5, 5, 5, 9).PtInRect({5, 6}));
}

TEST(CRectTest, IntersectionUnionAndOffsets) {
  CRect r;
  EXPECT_TRUE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
  EXPECT_EQ(r, CRect(5, 5, 10, 10));
  // Rectangles that only touch at x = 10 share no area. The failed intersection sets r to all
  // zeros, which IsRectNull detects.
  EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
  EXPECT_TRUE(r.IsRectNull());
  // A union with an empty rectangle gives the other rectangle unchanged.
  EXPECT_TRUE(r.UnionRect(CRect(), CRect(1, 2, 3, 4)));
  EXPECT_EQ(r, CRect(1, 2, 3, 4));
  r.OffsetRect(-1, 8);
  r.InflateRect(1, 2);
  // Offsetting (1,2,3,4) by (−1,8) gives (0,10,2,12), and inflating that by (1,2) gives
  // (−1,8,3,14).
  EXPECT_EQ(r, CRect(-1, 8, 3, 14));
  // CPoint sign-extends each 16-bit half of the lParam, so −5 survives.
  EXPECT_EQ(CPoint(MAKELPARAM(-5, 7)), CPoint(-5, 7)) << "signed coordinates from an lParam";
}

TEST(CStringArrayTest, GrowsOnRequestAndRefusesIndexesOutside) {
  CStringArray a;
  EXPECT_EQ(a.Add(u"one"), 0);
  a.SetAtGrow(3, u"four");
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_TRUE(a[1].IsEmpty());
  a.InsertAt(0, u"zero");
  // The array is now zero, one, "", "", four. Removing two items at index 2 drops both empty ones.
  a.RemoveAt(2, 2);
  ASSERT_EQ(a.GetCount(), 3);
  EXPECT_EQ(a[0].str(), u"zero");
  EXPECT_EQ(a[2].str(), u"four");
  EXPECT_THROW(a.GetAt(3), std::out_of_range);
  EXPECT_THROW(a.RemoveAt(2, 5), std::out_of_range);
  EXPECT_EQ(a.GetCount(), 3) << "a refused removal changes nothing";
}

}  // namespace
