/*
 * Drives the framework's GDI wrapper classes over the platform's drawing layer and reads results
 * back pixel by pixel through kavro::gdi::ReadPixels. The tests cover who owns a handle, the
 * run-time class records, loading bitmaps from resources, what SelectObject hands back, point-font
 * sizing, regions and drawing through CDC. Wrappers that FromHandle or SelectObject make for
 * handles no object owns are temporary: DeleteTempMap frees the wrappers and leaves the handles
 * valid.
 */
#include "platform/afx/afx_gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"

namespace {

// Reads a 1x1 rectangle and returns its only pixel. The expectations below show the packing as
// 0xFF followed by red, green and blue, so RGB(0, 0, 200) reads back as 0xFF0000C8.
std::uint32_t PixelAt(CDC& dc, int x, int y) {
  kavro::platform::PixelBuffer p;
  kavro::gdi::ReadPixels(dc, RECT{x, y, x + 1, y + 1}, p);
  return p.At(0, 0);
}

}  // namespace

TEST(AfxGdi, ObjectsOwnTheirHandles) {
  HGDIOBJ handle;
  {
    CBrush brush(RGB(1, 2, 3));
    handle = brush.GetSafeHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(static_cast<HBRUSH>(brush), handle);
    LOGBRUSH lb;
    // On success GetLogBrush returns the number of bytes it wrote, which is the size of the whole
    // LOGBRUSH.
    EXPECT_EQ(brush.GetLogBrush(&lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    // A wrapper that already holds a handle refuses to create a second one, so its first handle is
    // never lost.
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(0, 0, 0)));  // already holds one
  }
  // GetObjectType returns 0 for a handle that is no longer valid, which shows that the brush's
  // destructor deleted it.
  EXPECT_EQ(::GetObjectType(handle), 0u);  // deleted with its owner

  CBrush kept(RGB(4, 5, 6));
  // Detach passes ownership to the caller. The wrapper's m_hObject becomes null, and the handle
  // stays alive until the caller calls DeleteObject.
  HGDIOBJ detached = kept.Detach();
  EXPECT_EQ(kept.m_hObject, nullptr);
  EXPECT_EQ(::GetObjectType(detached), OBJ_BRUSH);
  EXPECT_TRUE(::DeleteObject(detached));
}

TEST(AfxGdi, RunTimeClassesNameTheFrameworkClasses) {
  // A class derived without a record of its own answers its base's.
  struct SizedBitmap : CBitmap {
    BITMAP m_info{};
  };
  SizedBitmap bitmap;
  EXPECT_EQ(bitmap.GetRuntimeClass(), RUNTIME_CLASS(CBitmap));
  EXPECT_TRUE(bitmap.IsKindOf(RUNTIME_CLASS(CGdiObject)));
  EXPECT_FALSE(bitmap.IsKindOf(RUNTIME_CLASS(CBrush)));
  CDC dc;
  EXPECT_STREQ(dc.GetRuntimeClass()->m_lpszClassName, "CDC");
  EXPECT_TRUE(dc.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(AfxGdi, BitmapsLoadFromTheApplicationsResources) {
  CBitmap piece;
  // Resource 143 is expected to hold a 6x27 bitmap. An id with no resource leaves m_hObject null,
  // and GetBitmap then returns 0.
  ASSERT_TRUE(piece.LoadBitmap(143));
  BITMAP info{};
  EXPECT_EQ(piece.GetBitmap(&info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 27);
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(9999));
  EXPECT_EQ(missing.m_hObject, nullptr);
  EXPECT_EQ(missing.GetBitmap(&info), 0);
}

TEST(AfxGdi, SelectObjectReturnsThePreviousObject) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap first, second;
  first.CreateCompatibleBitmap(&dc, 4, 4);
  second.CreateCompatibleBitmap(&dc, 2, 2);
  // The first selection returns a temporary wrapper for the context's default bitmap. Selecting
  // over an owned bitmap returns the owning CBitmap itself, so selecting `original` puts the
  // default back.
  CBitmap* original = dc.SelectObject(&first);
  ASSERT_NE(original, nullptr);  // a wrapper of the context's default bitmap
  EXPECT_NE(original, &first);
  EXPECT_EQ(dc.SelectObject(&second), &first);  // the owning object itself
  EXPECT_EQ(dc.GetCurrentBitmap(), &second);
  EXPECT_EQ(dc.SelectObject(original), &second);

  CFont font;
  font.CreatePointFont(90, u"Arial");
  CFont* oldFont = dc.SelectObject(&font);
  // A new context starts out with the SYSTEM_FONT and WHITE_BRUSH stock objects, and the returned
  // wrappers carry those handles.
  EXPECT_EQ(oldFont->m_hObject, ::GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(dc.SelectObject(oldFont), &font);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(oldBrush->m_hObject, ::GetStockObject(WHITE_BRUSH));
  CGdiObject::DeleteTempMap();  // wrappers go, handles stay
  EXPECT_EQ(::GetObjectType(::GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
}

// lfHeight is the negative pixel height. The cases fit 96 dots per inch with rounding to the
// nearest pixel: 90 tenths is 9 pt × 96 / 72 = 12, 80 gives 10.67 → 11, and 100 gives 13.33 → 13.
TEST(AfxGdi, PointFontsAreTenthsOfAPointAtTheScreensResolution) {
  struct Case {
    int tenths;
    LONG height;
  } cases[] = {{90, -12}, {80, -11}, {120, -16}, {100, -13}};
  for (const auto& c : cases) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(c.tenths, u"Arial"));
    LOGFONTW lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, c.height) << c.tenths;
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
  }
}

TEST(AfxGdi, RegionsFromDataCombineAndHitTest) {
  // Builds an RGNDATAHEADER followed by two RECTs. Together they form an L shape: a 4x1 row on top
  // and a 2x1 piece under its left half, so (3,0) is inside and (3,1) is not.
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  RGNDATAHEADER h;
  h.dwSize = sizeof h;
  h.iType = RDH_RECTANGLES;
  h.nCount = 2;
  RECT rects[2] = {{0, 0, 4, 1}, {0, 1, 2, 2}};
  std::memcpy(data.data(), &h, sizeof h);
  std::memcpy(data.data() + sizeof h, rects, sizeof rects);
  CRgn shape;
  ASSERT_TRUE(shape.CreateFromData(nullptr, static_cast<int>(data.size()), reinterpret_cast<RGNDATA*>(data.data())));
  EXPECT_TRUE(shape.PtInRegion(3, 0));
  EXPECT_FALSE(shape.PtInRegion(3, 1));
  CRgn result, extra;
  result.CreateRectRgn(0, 0, 0, 0);
  extra.CreateRectRgn(2, 1, 4, 2);
  // extra fills the missing lower-right corner, so the union is the single 4x2 rectangle. That
  // makes CombineRgn report SIMPLEREGION and EqualRgn match square.
  EXPECT_EQ(result.CombineRgn(&shape, &extra, RGN_OR), SIMPLEREGION);
  CRgn square;
  square.CreateRectRgn(0, 0, 4, 2);
  EXPECT_TRUE(result.EqualRgn(&square));
}

TEST(AfxGdi, DrawingThroughTheDeviceContextClass) {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CBitmap target, source;
  target.CreateCompatibleBitmap(&screen, 8, 8);
  source.CreateCompatibleBitmap(&screen, 2, 1);
  CDC dc, src;
  dc.CreateCompatibleDC(&screen);
  src.CreateCompatibleDC(&screen);
  CBitmap* oldTarget = dc.SelectObject(&target);
  CBitmap* oldSource = src.SelectObject(&source);

  // FillSolidRect also leaves the fill colour as the background colour, which GetBkColor confirms.
  dc.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
  src.FillSolidRect(0, 0, 1, 1, RGB(92, 92, 92));
  src.FillSolidRect(1, 0, 1, 1, RGB(0, 0, 200));
  // The 2x1 source, grey then blue, is stretched to 4x2 with grey treated as transparent. Column 1
  // keeps the white fill, and column 2 takes the blue 0xFF0000C8.
  EXPECT_TRUE(dc.TransparentBlt(0, 0, 4, 2, &src, 0, 0, 2, 1, RGB(92, 92, 92)));
  EXPECT_EQ(PixelAt(dc, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(dc, 2, 1), 0xFF0000C8u);
  // Plain SRCCOPY copies grey as well, so (1,5) gets 92 = 0x5C in each channel.
  EXPECT_TRUE(dc.StretchBlt(0, 4, 4, 2, &src, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(PixelAt(dc, 1, 5), 0xFF5C5C5Cu);

  CRgn clip;
  clip.CreateRectRgn(6, 6, 8, 8);
  // With the clip at (6,6)-(8,8), filling all 8x8 pixels changes only the bottom-right 2x2.
  // SelectClipRgn(nullptr) then removes the clipping.
  EXPECT_EQ(dc.SelectClipRgn(&clip), SIMPLEREGION);
  CBrush black(RGB(0, 0, 0));
  RECT all{0, 0, 8, 8};
  dc.FillRect(&all, &black);
  EXPECT_EQ(PixelAt(dc, 7, 7), 0xFF000000u);
  EXPECT_EQ(PixelAt(dc, 5, 5), 0xFFFFFFFFu);
  dc.SelectClipRgn(nullptr);

  CSize extent = dc.GetTextExtent(CString(u"充值"));
  EXPECT_GT(extent.cx, 0);
  EXPECT_TRUE(dc.TextOut(0, 0, CString(u"充值")));

  // FromHandle returns the owner for an owned handle. For a raw handle it makes a temporary
  // wrapper, and DeleteTempMap frees that wrapper without deleting the DC.
  EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
  HDC raw = ::CreateCompatibleDC(nullptr);
  CDC* wrapper = CDC::FromHandle(raw);
  EXPECT_EQ(wrapper->m_hDC, raw);
  CDC::DeleteTempMap();
  EXPECT_TRUE(::DeleteDC(raw));  // the wrapper did not own it

  // Selects the default bitmaps back into both contexts before the locals are destroyed.
  dc.SelectObject(oldTarget);
  src.SelectObject(oldSource);
}

// A CDC that created its own memory context deletes that context in its destructor.
TEST(AfxGdi, DestroyingTheDeviceContextClassDeletesItsContext) {
  HDC hdc;
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    hdc = dc.GetSafeHdc();
    EXPECT_EQ(::GetObjectType(hdc), OBJ_MEMDC);
  }
  EXPECT_EQ(::GetObjectType(hdc), 0u);
}
