/*
 * Checks the GDI layer's drawing calls against expected pixels: block, stretched, keyed and alpha
 * blits, rectangle fills, clip regions, object selection, saved states, DIB sections,
 * buffer-backed contexts, lines and pixel reads. Most tests paint a source with SourceColor, whose
 * every pixel differs, so a wrong source offset shows up as a wrong colour instead of passing by
 * chance. Expected pixels are computed from each case's geometry and compared through
 * PixelBuffer::At. Pixels a call must not reach are expected to keep the surface's starting
 * colour, which is white unless a test passes another. Most cases build a fresh destination, so
 * one case's drawing cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_fixture.h"

using namespace kavro::gdi::testing;
using kavro::platform::PixelBuffer;

namespace {

// The colour a plain MemoryDc is expected to start with; untouched pixels are compared against it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The TransparentBlt key; RGB(92, 92, 93) is drawn beside it to show that the match is exact.
constexpr COLORREF kKey = RGB(92, 92, 92);

// A source whose every pixel has its own colour.
COLORREF SourceColor(int x, int y) { return RGB(10 + x * 40, 10 + y * 40, 7); }

// The widest source painted is 6 pixels, so red peaks at 10 + 5 * 40 = 210 and stays inside a
// byte.
void PaintSource(const MemoryDc& dc, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dc.Set(x, y, SourceColor(x, y));
}

// Returns a DIB section and its pixel memory through data. A positive height gives bottom-up rows
// and a negative one gives top-down rows.
HBITMAP CreateDib(int width, int height, int bits, void** data) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  // The depth is passed through as given, so unsupported depths reach CreateDIBSection; the
  // refusal of 16 bits is tested below.
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, data, nullptr, 0);
}

}  // namespace

// Each destination pixel is mapped back to a source coordinate. The source colour is expected only
// where the pixel lies inside the blit rectangle and the mapped point lies on the 4 by 4 source.
TEST(BitBlt, CopiesTheRectangleAndLeavesPixelsWithoutSource) {
  struct Case {
    // Destination origin and size, then the source point where reading starts.
    int x, y, w, h, sx, sy;
  } cases[] = {
      {2, 2, 4, 4, 0, 0},   // whole source at an offset
      {0, 0, 2, 2, 2, 2},   // part of the source
      {5, 1, 4, 4, 1, 0},   // runs off the destination's right edge
      {0, 0, 4, 4, 2, -1},  // source partly outside its bitmap: those pixels stay
  };
  // A shared source that is only read, so the cases cannot disturb each other.
  MemoryDc src(4, 4);
  PaintSource(src, 4, 4);
  for (const auto& c : cases) {
    // The 8 by 8 destination gives the offset cases room and lets the third case run past the
    // right edge.
    MemoryDc dst(8, 8);
    ASSERT_TRUE(BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY));
    PixelBuffer p = dst.Pixels();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // In the third case x = 7 maps to sx = 7 - 5 + 1 = 3, the last source column. The blit's
        // fourth column would land at x = 8, which is off the surface and never checked.
        int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        bool inBlit = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        // In the fourth case sy = y - 1, so destination row 0 reads source row -1 and must stay
        // white.
        bool inSource = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
        std::uint32_t expected = inBlit && inSource ? Opaque(SourceColor(sx, sy)) : Opaque(kWhite);
        ASSERT_EQ(p.At(x, y), expected) << "case x=" << c.x << " sx=" << c.sx << " at " << x << "," << y;
      }
  }
}

// Source and destination overlap. A plain left-to-right copy would smear pixel 0 along the row, so
// each pixel must instead hold its left neighbour's original colour.
TEST(BitBlt, WithinOneBitmapCopiesAsIfThroughATemporary) {
  MemoryDc dc(6, 1);
  PaintSource(dc, 6, 1);
  // Columns 0 to 4 land on 1 to 5; column 0 is outside the destination and keeps its colour.
  ASSERT_TRUE(BitBlt(dc, 1, 0, 5, 1, dc, 0, 0, SRCCOPY));  // scroll right by one
  PixelBuffer p = dc.Pixels();
  EXPECT_EQ(p.At(0, 0), Opaque(SourceColor(0, 0)));
  for (int x = 1; x < 6; ++x) EXPECT_EQ(p.At(x, 0), Opaque(SourceColor(x - 1, 0))) << x;
}

// A deleted context handle is refused as destination and as source, and so is an unknown raster
// operation. A second delete also fails, showing that the handle stays dead.
TEST(BitBlt, RefusesBadHandlesAndUnknownOperations) {
  MemoryDc a(2, 2), b(2, 2);
  // A context is created and deleted only to obtain a handle that no longer names one.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  EXPECT_FALSE(BitBlt(a, 0, 0, 2, 2, gone, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(gone, 0, 0, 2, 2, a, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(a, 0, 0, 2, 2, b, 0, 0, 0x00123456));
  EXPECT_FALSE(DeleteDC(gone));
}

// Each case lists the source pixel every destination pixel should show: the one containing the
// destination pixel's centre mapped back to the source.
TEST(StretchBlt, NearestNeighbourSamplesThePixelUnderEachCentre) {
  struct Case {
    int srcW, srcH, dstW, dstH;
    // Worked example for 2 to 5: the centres 0.5, 1.5, 2.5, 3.5 and 4.5 times 2/5 give 0.2, 0.6,
    // 1.0, 1.4 and 1.8, hence columns 0, 0, 1, 1, 1.
    std::vector<int> columns;  // source column of each destination column
    // Shrinking 3 rows to 2 scales the centres 0.5 and 1.5 by 1.5 to 0.75 and 2.25, hence rows 0
    // and 2.
    std::vector<int> rows;
  } cases[] = {
      {2, 2, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},  // enlarge twice
      {4, 4, 2, 2, {1, 3}, {1, 3}},              // shrink to half
      {2, 1, 5, 1, {0, 0, 1, 1, 1}, {0}},        // uneven enlargement
      {4, 3, 4, 2, {0, 1, 2, 3}, {0, 2}},        // shrink one axis only
      {1, 1, 3, 3, {0, 0, 0}, {0, 0, 0}},        // one pixel fills the rectangle
  };
  for (const auto& c : cases) {
    MemoryDc src(c.srcW, c.srcH);
    PaintSource(src, c.srcW, c.srcH);
    // One pixel of margin on every side; the corner checks prove that nothing was drawn outside
    // the target.
    MemoryDc dst(c.dstW + 2, c.dstH + 2);
    // The expected columns assume plain sampling, so the context must start in its default mode
    // and not in HALFTONE.
    ASSERT_EQ(GetStretchBltMode(dst), BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(dst, 1, 1, c.dstW, c.dstH, src, 0, 0, c.srcW, c.srcH, SRCCOPY));
    PixelBuffer p = dst.Pixels();
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW; ++x)
        ASSERT_EQ(p.At(x + 1, y + 1), Opaque(SourceColor(c.columns[x], c.rows[y])))
            << c.srcW << "x" << c.srcH << " to " << c.dstW << "x" << c.dstH << " at " << x << "," << y;
    EXPECT_EQ(p.At(0, 0), Opaque(kWhite));
    EXPECT_EQ(p.At(c.dstW + 1, c.dstH + 1), Opaque(kWhite));
  }
}

// Two pixels, black and white, are spread over eight in HALFTONE mode. The ends must stay pure,
// and the middle must be a partial grey with full alpha.
TEST(StretchBlt, HalftoneBlendsNeighbours) {
  MemoryDc src(2, 1);
  src.Set(0, 0, RGB(0, 0, 0));
  src.Set(1, 0, RGB(255, 255, 255));
  MemoryDc dst(8, 1);
  // SetStretchBltMode answers the previous mode, here the default.
  EXPECT_EQ(SetStretchBltMode(dst, HALFTONE), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(dst, 0, 0, 8, 1, src, 0, 0, 2, 1, SRCCOPY));
  PixelBuffer p = dst.Pixels();
  EXPECT_EQ(p.At(0, 0), Opaque(RGB(0, 0, 0)));
  EXPECT_EQ(p.At(7, 0), Opaque(kWhite));
  // Only the low colour byte and the top byte are checked, which leaves the exact blend weights
  // free.
  std::uint32_t middle = p.At(4, 0);
  EXPECT_GT(middle & 0xFF, 0u);
  EXPECT_LT(middle & 0xFF, 255u);
  // The top byte is alpha; blending must not leave it partial.
  EXPECT_EQ(middle >> 24, 0xFFu);
}

// Only a pixel equal to the key is skipped. Near misses are drawn, and the destination shows
// through where the key was.
TEST(TransparentBlt, LeavesOutExactlyTheKeyColour) {
  MemoryDc src(3, 1);
  src.Set(0, 0, kKey);
  src.Set(1, 0, RGB(92, 92, 93));  // one step off the key: drawn
  src.Set(2, 0, RGB(10, 20, 30));
  struct Case {
    int width;
    std::vector<COLORREF> expected;
  } cases[] = {
      {3, {RGB(200, 0, 0), RGB(92, 92, 93), RGB(10, 20, 30)}},
      {6, {RGB(200, 0, 0), RGB(200, 0, 0), RGB(92, 92, 93), RGB(92, 92, 93), RGB(10, 20, 30), RGB(10, 20, 30)}},
  };
  for (const auto& c : cases) {
    // The red start makes a skipped pixel visible. At width 6 each source pixel covers two
    // columns, so the key leaves a two-pixel gap.
    MemoryDc dst(6, 1, RGB(200, 0, 0));
    ASSERT_TRUE(TransparentBlt(dst, 0, 0, c.width, 1, src, 0, 0, 3, 1, kKey));
    for (int x = 0; x < c.width; ++x) EXPECT_EQ(dst.At(x, 0), Opaque(c.expected[x])) << c.width << " at " << x;
  }
}

// Each case counts the pixels changed from white on a 4 by 4 surface. Fills include the left and
// top edges and exclude the right and bottom ones.
TEST(FillRect, FillsTheRectangleInsideTheSurface) {
  struct Case {
    RECT rect;
    // Worked examples: {1, 1, 3, 4} covers columns 1 to 2 and rows 1 to 3, 2 x 3 = 6; {-2, -2, 2,
    // 1} clips to 2 x 1 = 2; {3, 3, 10, 10} clips to the single pixel (3, 3).
    int changed;
  } cases[] = {
      {{1, 1, 3, 4}, 6},   {{-2, -2, 2, 1}, 2},  // clipped at the top-left corner
      {{3, 3, 10, 10}, 1},                       // clipped at the bottom-right corner
      {{2, 2, 2, 4}, 0},                         // empty
      {{3, 3, 1, 1}, 0},                         // inverted: nothing, as the platform does
  };
  for (const auto& c : cases) {
    MemoryDc dc(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // FillRect is expected to succeed even when it draws nothing.
    EXPECT_TRUE(FillRect(dc, &c.rect, brush));
    DeleteObject(brush);
    EXPECT_EQ(CountDifferent(dc.Pixels(), RECT{0, 0, 4, 4}, Opaque(kWhite)), c.changed) << c.rect.left;
  }
  MemoryDc dc(4, 4);
  RECT all{0, 0, 4, 4};
  // The null brush succeeds but changes no pixel.
  EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  EXPECT_EQ(CountDifferent(dc.Pixels(), all, Opaque(kWhite)), 0);
  EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(dc.At(3, 3), Opaque(RGB(0, 0, 0)));
}

// The clip is two 2 by 2 squares at opposite corners, so at most 8 pixels can change under a
// full-surface fill or blit.
TEST(ClipRegion, DrawingStaysInsideTheSelectedRegion) {
  MemoryDc src(6, 6, RGB(0, 0, 255));
  MemoryDc dc(6, 6);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  HRGN second = CreateRectRgn(4, 4, 6, 6);
  // The union of two disjoint rectangles is not a single rectangle, hence COMPLEXREGION.
  ASSERT_EQ(CombineRgn(region, region, second, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(dc, region), COMPLEXREGION);
  DeleteObject(region);  // the context keeps its own copy
  DeleteObject(second);
  RECT all{0, 0, 6, 6};
  // The fill over the whole surface reaches only the two squares: 4 + 4 = 8 pixels.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  PixelBuffer p = dc.Pixels();
  EXPECT_EQ(CountDifferent(p, all, Opaque(kWhite)), 8);
  EXPECT_EQ(p.At(1, 1), Opaque(RGB(0, 0, 0)));
  EXPECT_EQ(p.At(5, 5), Opaque(RGB(0, 0, 0)));
  EXPECT_EQ(p.At(3, 3), Opaque(kWhite));

  // Blits and text obey it too; a null region removes it.
  BitBlt(dc, 0, 0, 6, 6, src, 0, 0, SRCCOPY);
  // (5, 4) lies in the lower square. (2, 2) lies just outside the upper one, because region edges
  // on the right and bottom are exclusive.
  EXPECT_EQ(dc.At(5, 4), Opaque(RGB(0, 0, 255)));
  EXPECT_EQ(dc.At(2, 2), Opaque(kWhite));
  // With no clip the whole surface is one rectangle, hence SIMPLEREGION.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  BitBlt(dc, 0, 0, 6, 6, src, 0, 0, SRCCOPY);
  EXPECT_EQ(dc.At(2, 2), Opaque(RGB(0, 0, 255)));

  // SelectObject with a region selects it as the clip and answers its type.
  HRGN one = CreateRectRgn(0, 0, 1, 1);
  // The region type comes back in the handle-sized return value, so it is cast to an integer for
  // the compare.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(SelectObject(dc, one)), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  // The clip box is the bounds of the 1 by 1 region.
  EXPECT_EQ(box, (RECT{0, 0, 1, 1}));
  DeleteObject(one);
}

// A new memory context holds a 1 by 1 monochrome bitmap and stock objects. Each SelectObject
// returns what it displaced of the same kind.
TEST(SelectObject, ReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAP info{};
  HGDIOBJ defaultBitmap = GetCurrentObject(dc, OBJ_BITMAP);
  ASSERT_EQ(GetObjectW(defaultBitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);

  HBITMAP first = CreateCompatibleBitmap(dc, 3, 2);  // colour, though the context holds a monochrome bitmap
  ASSERT_EQ(GetObjectW(first, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 32);
  // 3 pixels at 4 bytes each give a 12-byte row.
  EXPECT_EQ(info.bmWidthBytes, 12);
  HBITMAP second = CreateCompatibleBitmap(dc, 1, 1);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial");
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));

  EXPECT_EQ(SelectObject(dc, first), defaultBitmap);
  EXPECT_EQ(SelectObject(dc, second), first);
  // A fresh context holds the white stock brush, the system font and the black pen.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);

  // A selected object cannot be deleted, nor a bitmap selected twice.
  HDC other = CreateCompatibleDC(dc);
  // second is still selected into dc, so another context may not take it.
  EXPECT_EQ(SelectObject(other, second), nullptr);
  // Both objects are still selected in dc, so deleting them fails.
  EXPECT_FALSE(DeleteObject(second));
  EXPECT_FALSE(DeleteObject(brush));
  // Restoring the default bitmap frees second; other can then take it and returns its own default
  // bitmap.
  EXPECT_EQ(SelectObject(dc, defaultBitmap), second);
  EXPECT_EQ(SelectObject(other, second), defaultBitmap);
  DeleteDC(other);  // deselects
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_FALSE(DeleteObject(second));  // stale handle
  // A deleted handle cannot be selected.
  EXPECT_EQ(SelectObject(dc, second), nullptr);

  // Deleting the context releases its selections, after which each remaining object deletes
  // exactly once.
  DeleteDC(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(first), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                    static_cast<HGDIOBJ>(pen)})
    EXPECT_TRUE(DeleteObject(o));
}

// A RestoreDC of -2 pops both saved levels back to the first SaveDC. Afterwards the text colour is
// RGB(1, 1, 1), the background is opaque, the old brush is back and there is no clip.
TEST(SaveDC, RestoreBringsBackAttributesObjectsAndClip) {
  MemoryDc dc(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  SetTextColor(dc, RGB(1, 1, 1));
  // Save levels count from one.
  int level = SaveDC(dc);
  ASSERT_EQ(level, 1);
  SetTextColor(dc, RGB(2, 2, 2));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old = SelectObject(dc, brush);
  HRGN clip = CreateRectRgn(0, 0, 1, 1);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  // The second level is saved with the clip in place; restoring -2 goes past it too.
  SaveDC(dc);
  EXPECT_TRUE(RestoreDC(dc, -2));  // back past both levels
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), old);
  RECT all{0, 0, 4, 4};
  FillRect(dc, &all, brush);
  EXPECT_EQ(dc.At(3, 3), Opaque(RGB(9, 9, 9)));  // no clip any more
  EXPECT_FALSE(RestoreDC(dc, 1));                // nothing saved now
  EXPECT_TRUE(DeleteObject(brush));
  // Memory contexts report 32 bits per pixel and 96 logical pixels per inch vertically.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
}

// Red is written into the first row of memory. It must appear in the bottom of the three displayed
// rows for a positive height and in the top row for a negative one.
TEST(DibSection, BottomUpRowsKeepTheirOrderInMemory) {
  struct Case {
    int height;      // positive: bottom-up
    int shownAtRow;  // where the first row in memory appears
  } cases[] = {{3, 2}, {-3, 0}};
  for (const auto& c : cases) {
    void* bits = nullptr;
    HBITMAP dib = CreateDib(4, c.height, 32, &bits);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int x = 0; x < 4; ++x) px[x] = Opaque(RGB(255, 0, 0));  // the first row in memory
    BITMAP info{};
    GetObjectW(dib, sizeof info, &info);
    EXPECT_EQ(info.bmBits, bits);
    // The BITMAP reports a positive height whatever the row order.
    EXPECT_EQ(info.bmHeight, 3);
    // 4 pixels x 4 bytes = 16 bytes per row.
    EXPECT_EQ(info.bmWidthBytes, 16);

    MemoryDc src(dib);
    MemoryDc dst(4, 3);
    BitBlt(dst, 0, 0, 4, 3, src, 0, 0, SRCCOPY);
    // Rows that were not written stay zero, and the copy into the MemoryDc keeps that zero alpha,
    // so the expectation is plain 0u.
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(dst.At(1, y), y == c.shownAtRow ? Opaque(RGB(255, 0, 0)) : 0u) << c.height << " row " << y;

    // Drawing into the DIB writes the memory in the same order.
    src.Fill(RECT{0, 0, 4, 1}, RGB(0, 255, 0));
    // Displayed row 0 is memory row 2 when bottom-up and memory row 0 when top-down; its pixel 3
    // sits at index memoryRow * 4 + 3.
    int memoryRow = c.height > 0 ? 2 : 0;
    EXPECT_EQ(px[memoryRow * 4 + 3], Opaque(RGB(0, 255, 0)));
  }
}

// A 24-bit row holds 3 bytes per pixel in blue, green, red order, padded to a multiple of four
// bytes.
TEST(DibSection, TwentyFourBitRowsArePaddedBgr) {
  void* bits = nullptr;
  HBITMAP dib = CreateDib(3, 2, 24, &bits);
  ASSERT_NE(dib, nullptr);
  BITMAP info{};
  GetObjectW(dib, sizeof info, &info);
  EXPECT_EQ(info.bmWidthBytes, 12);  // 9 bytes padded to 4
  EXPECT_EQ(info.bmBitsPixel, 24);
  auto* b = static_cast<BYTE*>(bits);
  // Bottom-up: the second row in memory is the top row. Pixel (2, 0) = RGB(1, 2, 3).
  b[12 + 6] = 3;
  // The top row starts at byte 12 and pixel 2 at offset 6, blue first, so the bytes 3, 2, 1 read
  // back as RGB(1, 2, 3).
  b[12 + 7] = 2;
  b[12 + 8] = 1;
  b[9] = 0xEE;  // padding of the bottom row

  MemoryDc src(dib);
  MemoryDc dst(3, 2);
  BitBlt(dst, 0, 0, 3, 2, src, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.At(2, 0), Opaque(RGB(1, 2, 3)));
  // The padding byte must not leak into pixel (2, 1), which stays black.
  EXPECT_EQ(dst.At(2, 1), Opaque(RGB(0, 0, 0)));

  src.Fill(RECT{0, 1, 1, 2}, RGB(40, 50, 60));  // bottom-left pixel: first bytes in memory
  EXPECT_EQ(b[0], 60);
  EXPECT_EQ(b[1], 50);
  EXPECT_EQ(b[2], 40);
  // Drawing writes only pixel bytes and leaves the padding as it was.
  EXPECT_EQ(b[9], 0xEE);
}

// Zero width, 16-bit depth, an unallocatable size and a null header all fail, and a failed call
// clears the bits pointer.
TEST(DibSection, RefusesHeadersItCannotHonour) {
  // The pointer starts non-null so the test can see it being reset.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDib(0, 3, 32, &bits), nullptr);
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(CreateDib(4, 4, 16, &bits), nullptr);
  EXPECT_EQ(CreateDib(100000, 100000, 32, &bits), nullptr);  // 40 GB
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// The context draws into a window buffer with origin (4, 2) and clip {4, 2, 12, 8}. A fill far
// beyond the clip touches exactly 8 x 6 pixels and reports one change in window coordinates.
TEST(BufferDc, DrawsAtItsOriginInsideItsClipAndReportsChanges) {
  PixelBuffer window(20, 10, 0xFF102030u);
  std::vector<RECT> changes;
  // Logical (0, 0) maps to window (4, 2); the callback collects each changed area.
  HDC dc = kavro::gdi::CreateDeviceContext(window, POINT{4, 2}, RECT{4, 2, 12, 8},
                                           [&](const RECT& r) { changes.push_back(r); });
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  RECT r{-1, -1, 100, 100};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  EXPECT_EQ(CountDifferent(window, RECT{0, 0, 20, 10}, 0xFF102030u), 8 * 6);
  // (4, 2) is the clip's first pixel, and (3, 2) lies just left of it.
  EXPECT_EQ(window.At(4, 2), 0xFFFFFFFFu);
  EXPECT_EQ(window.At(3, 2), 0xFF102030u);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], (RECT{4, 2, 12, 8}));

  // A window's pixels stay opaque under a blit from a bitmap with alpha 0.
  void* bits = nullptr;
  HBITMAP dib = CreateDib(2, 2, 32, &bits);
  // Only the first pixel in memory is set. With a positive height it is the bottom-left pixel,
  // logical (0, 1), which lands at window (4, 3).
  static_cast<std::uint32_t*>(bits)[0] = 0x00332211u;
  MemoryDc src(dib);
  BitBlt(dc, 0, 0, 2, 2, src, 0, 0, SRCCOPY);
  EXPECT_EQ(window.At(4, 3), 0xFF332211u);

  // Per-pixel alpha content keeps the alpha as written.
  PixelBuffer layer(4, 4);
  // kPreserve keeps the source alpha, while the window context above forces it to full.
  HDC alphaDc =
      kavro::gdi::CreateDeviceContext(layer, POINT{}, RECT{0, 0, 4, 4}, {}, kavro::gdi::TargetAlpha::kPreserve);
  BitBlt(alphaDc, 0, 0, 2, 2, src, 0, 0, SRCCOPY);
  // The same bottom-left pixel keeps its zero alpha here.
  EXPECT_EQ(layer.At(0, 1), 0x00332211u);
  PixelBuffer read;
  // Logical (0, 0) came from the DIB's top row, which stayed zero in memory.
  EXPECT_TRUE(kavro::gdi::ReadPixels(dc, RECT{0, 0, 2, 1}, read));
  EXPECT_EQ(read.At(0, 0), 0xFF000000u);  // the DIB's black, made opaque
  EXPECT_TRUE(kavro::gdi::ReleaseDeviceContext(alphaDc));
  EXPECT_TRUE(kavro::gdi::ReleaseDeviceContext(dc));
}

// The viewport origin adds to the context's own origin: logical (0, 0) lands at (1 + 2, 1 + 3) =
// (3, 4).
TEST(BufferDc, ViewportOriginShiftsLogicalCoordinates) {
  PixelBuffer window(6, 6, 0xFF000000u);
  HDC dc = kavro::gdi::CreateDeviceContext(window, POINT{1, 1}, RECT{0, 0, 6, 6});
  // Seeded with 9, 9 so the test sees that the previous origin was actually written.
  POINT previous{9, 9};
  SetViewportOrgEx(dc, 2, 3, &previous);
  // The previous viewport origin is (0, 0); the buffer origin (1, 1) is kept apart from it.
  EXPECT_EQ(previous, (POINT{0, 0}));
  RECT r{0, 0, 1, 1};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(window.At(3, 4), 0xFFFFFFFFu);
  DeleteDC(dc);
}

// Rectangle outlines with the pen and fills with the brush. The left and top edges are included
// and the right and bottom excluded, so {1, 1, 5, 4} draws up to (4, 3).
TEST(Shapes, RectangleAndLinesUseThePenAndBrush) {
  MemoryDc dc(8, 8);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  ASSERT_TRUE(Rectangle(dc, 1, 1, 5, 4));
  PixelBuffer p = dc.Pixels();
  EXPECT_EQ(p.At(1, 1), Opaque(RGB(255, 0, 0)));
  EXPECT_EQ(p.At(4, 3), Opaque(RGB(255, 0, 0)));  // right and bottom edges end inside
  EXPECT_EQ(p.At(2, 2), Opaque(RGB(0, 0, 255)));
  EXPECT_EQ(p.At(5, 4), Opaque(kWhite));

  // Each case lists every pixel the line must draw; the count check proves that no other pixel
  // changed.
  struct Case {
    POINT from, to;
    std::vector<POINT> drawn;
  } cases[] = {
      {{0, 6}, {4, 6}, {{0, 6}, {1, 6}, {2, 6}, {3, 6}}},  // the end point stays undrawn
      {{7, 0}, {7, 3}, {{7, 0}, {7, 1}, {7, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
  };
  for (const auto& c : cases) {
    MemoryDc line(8, 8);
    SelectObject(line, pen);
    MoveToEx(line, c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(LineTo(line, c.to.x, c.to.y));
    PixelBuffer l = line.Pixels();
    EXPECT_EQ(CountDifferent(l, RECT{0, 0, 8, 8}, Opaque(kWhite)), static_cast<int>(c.drawn.size()));
    for (POINT q : c.drawn) EXPECT_EQ(l.At(q.x, q.y), Opaque(RGB(255, 0, 0))) << q.x << "," << q.y;
    // MoveToEx hands back the current position, which LineTo left at its end point.
    POINT at;
    MoveToEx(line, 0, 0, &at);
    EXPECT_EQ(at, c.to);
    // A selected object cannot be deleted, so every context gives pen back before the final
    // DeleteObject.
    SelectObject(line, GetStockObject(BLACK_PEN));
  }
  // A line from far outside draws only its visible part, and quickly.
  MemoryDc far(8, 8);
  SelectObject(far, pen);
  // The end points are four billion apart, but only row 3 crosses the surface. Exactly 8 pixels
  // change, and drawing must not walk the whole length.
  MoveToEx(far, -2000000000, 3, nullptr);
  ASSERT_TRUE(LineTo(far, 2000000000, 3));
  EXPECT_EQ(CountDifferent(far.Pixels(), RECT{0, 0, 8, 8}, Opaque(kWhite)), 8);
  EXPECT_EQ(far.At(7, 3), Opaque(RGB(255, 0, 0)));
  // A rectangle spanning the full int range; only its success is checked.
  EXPECT_TRUE(Rectangle(far, std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 2));
  SelectObject(far, GetStockObject(BLACK_PEN));

  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Sizes near the int limits must not overflow. Negative sizes and a right edge past INT_MAX are
// refused and the rest succeed, in both modes, between surfaces and within one.
TEST(StretchBlt, HugeOrNegativeRectanglesAreSafe) {
  MemoryDc src(4, 4, RGB(0, 0, 255));
  MemoryDc dst(4, 4);
  struct Case {
    int x, y, w, h, sx, sy, sw, sh;
    // In the last case x + w = 2 * 0x7FFFFFF0, which exceeds INT_MAX, hence FALSE.
    BOOL result;
  } cases[] = {
      {0, 0, 1 << 30, 1 << 30, 0, 0, 4, 4, TRUE},
      {0, 0, 4, 4, -(1 << 30), 0, 1 << 30, 1 << 30, TRUE},
      {-(1 << 30), 0, 1 << 30, 4, 0, 0, 4, 4, TRUE},
      {0, 0, -4, 4, 0, 0, 4, 4, FALSE},
      {0, 0, 4, 4, 0, 0, 4, -4, FALSE},
      {0x7FFFFFF0, 0, 0x7FFFFFF0, 4, 0, 0, 4, 4, FALSE},  // the right edge would overflow
  };
  for (int mode : {COLORONCOLOR, HALFTONE}) {
    SetStretchBltMode(dst, mode);
    for (const auto& c : cases) {
      EXPECT_EQ(StretchBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, SRCCOPY), c.result);
      EXPECT_EQ(StretchBlt(dst, c.x, c.y, c.w, c.h, dst, c.sx, c.sy, c.sw, c.sh, SRCCOPY), c.result);  // within one
    }
  }
}

TEST(AlphaBlend, ComposesWithSourceAndConstantAlpha) {
  void* bits = nullptr;
  HBITMAP dib = CreateDib(2, -1, 32, &bits);
  auto* px = static_cast<std::uint32_t*>(bits);
  px[0] = 0x80000080u;  // half blue, premultiplied
  px[1] = 0xFF00FF00u;  // opaque green
  MemoryDc src(dib);
  struct Case {
    BYTE format, constant;
    std::uint32_t first, second;
  } cases[] = {
      {AC_SRC_ALPHA, 255, Opaque(RGB(127, 0, 128)), Opaque(RGB(0, 255, 0))},
      {AC_SRC_ALPHA, 0, Opaque(RGB(255, 0, 0)), Opaque(RGB(255, 0, 0))},
      {0, 255, Opaque(RGB(0, 0, 128)), Opaque(RGB(0, 255, 0))},  // alpha ignored: the colour bytes as they are
  };
  for (const auto& c : cases) {
    MemoryDc dst(2, 1, RGB(255, 0, 0));
    // Blend operation, flags, constant alpha, then alpha format.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
    // First case: alpha 128 lets red through as 255 * (255 - 128) / 255 = 127 and adds the
    // premultiplied blue 128, giving RGB(127, 0, 128). A constant alpha of 0 leaves the red
    // untouched.
    ASSERT_TRUE(AlphaBlend(dst, 0, 0, 2, 1, src, 0, 0, 2, 1, blend));
    EXPECT_EQ(dst.At(0, 0), c.first) << int(c.format) << " " << int(c.constant);
    EXPECT_EQ(dst.At(1, 0), c.second);
  }
  MemoryDc dst(2, 1);
  // Starting at column 1 with width 2 reaches past the 2-pixel source, so the blend is refused.
  EXPECT_FALSE(AlphaBlend(dst, 0, 0, 2, 1, src, 1, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
}

// A 7 by 4 rectangle at (-1, -2) is read from 4 by 3 surfaces of every layout. Pixels on the
// surface must match At, and all others must be zero.
TEST(ReadPixels, ReadsWhatLiesOnTheSurfaceAndLeavesTheRestZero) {
  // Every depth and row order that a context can draw into; the rectangle
  // hangs over the surface's left, top and right edges.
  struct Case {
    const char* what;
    int height, bits;
  } cases[] = {{"32-bit bottom-up", 3, 32}, {"32-bit top-down", -3, 32}, {"24-bit bottom-up", 3, 24}};
  for (const auto& c : cases) {
    void* bits = nullptr;
    MemoryDc dc(CreateDib(4, c.height, c.bits, &bits));
    PaintSource(dc, 4, 3);
    PixelBuffer read;
    ASSERT_TRUE(kavro::gdi::ReadPixels(dc, RECT{-1, -2, 6, 2}, read)) << c.what;
    // Worked sizes: 6 - (-1) = 7 wide and 2 - (-2) = 4 tall.
    ASSERT_EQ(read.width, 7) << c.what;
    ASSERT_EQ(read.height, 4) << c.what;
    for (int y = 0; y < read.height; ++y)
      for (int x = 0; x < read.width; ++x) {
        // Read (x, y) corresponds to surface (x - 1, y - 2), so only read rows 2 and 3 cover the
        // surface.
        const int sx = x - 1, sy = y - 2;
        const bool on = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        const std::uint32_t expected = on ? (dc.At(sx, sy)) : 0u;
        EXPECT_EQ(read.At(x, y), expected) << c.what << " at " << x << "," << y;
      }
    // Read (1, 2) is surface (0, 0), whose colour is non-zero, so a read that returned only zeros
    // cannot pass here.
    EXPECT_NE(read.At(1, 2), 0u) << c.what;
  }
}
