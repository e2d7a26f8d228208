// Window contexts: where their drawing lands in the window's pixels, what it
// is clipped to, painting with erasing, default processing, owner-draw
// contexts, change notifications and contexts that outlive their window.
#include <gtest/gtest.h>

#include "platform/core/window_styles.h"
#include "platform/gdi/window_test_fixture.h"

namespace kavro::gdi::testing {
namespace {

// Every expected pixel below is built with Opaque(colour), while a pixel that no fill reached is
// expected to read 0; that is how the tests tell clipped pixels from drawn ones.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kGrey = RGB(92, 92, 92);
// The rectangle is far larger than any window here, so a Fill with it shows exactly what the
// context's clipping lets through.
constexpr RECT kEverywhere{-1000, -1000, 5000, 5000};

enum class Kind { kClient, kWindow, kExWindow, kExClient };

// The two GetDCEx kinds differ only by DCX_WINDOW, so together they check that this flag alone
// picks the origin and the clip. The final nullptr is reached only for a value outside the enum,
// which ASSERT_NE below would catch.
HDC Open(Kind kind, HWND h) {
  switch (kind) {
    case Kind::kClient:
      return GetDC(h);
    case Kind::kWindow:
      return GetWindowDC(h);
    case Kind::kExWindow:
      return GetDCEx(h, nullptr, DCX_WINDOW | DCX_CACHE);
    case Kind::kExClient:
      return GetDCEx(h, nullptr, DCX_CACHE);
  }
  return nullptr;
}

// Reset and reinstall happen per case, so windows and hooks from an earlier case cannot show up in
// a later case's pixels.
TEST_F(WindowDcTest, ContextsPlaceTheirOriginAndClipByKind) {
  struct Case {
    const char* name;
    DWORD style;
    Kind kind;
    bool whole_window;  // origin at the window's corner, non-client area reachable
  };
  const Case cases[] = {
      {"client of a captioned window", WS_POPUP | WS_CAPTION | WS_VISIBLE, Kind::kClient, false},
      {"window of a captioned window", WS_POPUP | WS_CAPTION | WS_VISIBLE, Kind::kWindow, true},
      {"sizable overlapped, client", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Kind::kClient, false},
      {"sizable overlapped, window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Kind::kWindow, true},
      {"GetDCEx with DCX_WINDOW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Kind::kExWindow, true},
      {"GetDCEx without DCX_WINDOW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Kind::kExClient, false},
      {"borderless pop-up, client", WS_POPUP | WS_VISIBLE, Kind::kClient, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetWindowManager();
    InstallWindowPaintHooks();
    HWND h = Make(c.style, {100, 100, 300, 250});
    // ClientOffset is the client area's top-left in window pixel coordinates; every client-context
    // expectation below is shifted by it.
    const POINT client = ClientOffset(h);
    if (c.style & WS_CAPTION) {
      ASSERT_GT(client.y, 20);  // the caption lies above the client area
    }

    HDC dc = Open(c.kind, h);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), h);
    // A 1x1 fill at logical (0,0) lands at window pixel (0,0) for a window context and at
    // (client.x, client.y) for a client context, which is what `at` selects.
    Fill(dc, {0, 0, 1, 1}, kRed);
    const POINT at = c.whole_window ? POINT{0, 0} : client;
    EXPECT_EQ(PixelAt(h, at.x, at.y), Opaque(kRed));

    // The second fill checks clipping: the client area's first pixel and its last one (client +
    // right - 1, client + bottom - 1) are blue for every kind.
    Fill(dc, kEverywhere, kBlue);
    RECT area{};
    GetClientRect(h, &area);
    EXPECT_EQ(PixelAt(h, client.x, client.y), Opaque(kBlue));
    EXPECT_EQ(PixelAt(h, client.x + area.right - 1, client.y + area.bottom - 1), Opaque(kBlue));
    // A borderless pop-up has a client offset of (0,0) and no non-client area, so its window
    // corners are client pixels and turn blue even through a client context.
    const bool framed = client.x > 0 || client.y > 0;
    // The window rectangle {100,100,300,250} is 200 by 150, so (199,149) is the window's last
    // pixel.
    for (POINT corner : {POINT{0, 0}, POINT{199, 149}}) {
      const std::uint32_t expected = c.whole_window || !framed ? Opaque(kBlue) : 0u;
      EXPECT_EQ(PixelAt(h, corner.x, corner.y), expected) << "a client context leaves the non-client area alone";
    }
    // ReleaseDC answers 1 for a context obtained from this same window.
    EXPECT_EQ(ReleaseDC(h, dc), 1);
  }
}

// The child spans parent pixels x 50..89 and y 40..69. The probes take both inner corners and the
// pixel just past each edge; those outside show the parent's red, those inside keep the child's
// blue.
TEST_F(WindowDcTest, ChildContextDrawsAtTheChildsPlaceClippedToIt) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {50, 40, 90, 70}, parent);
  HDC parent_dc = GetDC(parent);
  Fill(parent_dc, kEverywhere, kGrey);

  HDC child_dc = GetDC(child);
  Fill(child_dc, kEverywhere, kBlue);
  // The parent paints again afterwards: its own pixels only.
  Fill(parent_dc, kEverywhere, kRed);

  const platform::PixelBuffer picture = ComposeWindowPicture(parent);
  struct Probe {
    int x, y;
    COLORREF expected;
  };
  for (const Probe& p : {Probe{50, 40, kBlue}, Probe{89, 69, kBlue}, Probe{49, 40, kRed}, Probe{50, 39, kRed},
                         Probe{90, 69, kRed}, Probe{89, 70, kRed}}) {
    SCOPED_TRACE(::testing::Message() << "(" << p.x << ", " << p.y << ")");
    EXPECT_EQ(picture.At(p.x, p.y), Opaque(p.expected));
  }
  // The child's own pixel buffer is 40 wide, its own width, so a child context writes into the
  // child's pixels and not into the parent's.
  EXPECT_EQ(platform::WindowPixels(child)->width, 40);
  ReleaseDC(child, child_dc);
  ReleaseDC(parent, parent_dc);
}

// The child reaches 40 pixels past the 100x100 parent, and the grandchild at child-relative
// {10,10,50,50} lies mostly outside the parent. The composed picture stays 100 wide: (99,99) is
// covered by the children, and (79,79), one pixel before the child, keeps the parent's grey.
TEST_F(WindowDcTest, ChildrenAreClippedToTheirParentsClientArea) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {80, 80, 140, 140}, parent);
  HWND grandchild = Make(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, child);
  for (HWND h : {parent, child, grandchild}) {
    HDC dc = GetDC(h);
    Fill(dc, kEverywhere, h == parent ? kGrey : kBlue);
    ReleaseDC(h, dc);
  }
  const platform::PixelBuffer picture = ComposeWindowPicture(parent);
  EXPECT_EQ(picture.width, 100);
  EXPECT_EQ(picture.At(99, 99), Opaque(kBlue));
  EXPECT_EQ(picture.At(79, 79), Opaque(kGrey));
}

// Each case validates a fresh window so that only the rectangle invalidated below is pending.
// BeginPaint must then report exactly that rectangle and erase only inside it.
TEST_F(WindowDcTest, BeginPaintErasesAndClipsToTheUpdateRectangle) {
  struct Case {
    const char* name;
    bool handler_erases;  // WM_ERASEBKGND answered non-zero without drawing
    bool brushed;         // the class has a background brush
    BOOL expected_f_erase;
    COLORREF background;  // inside the update rectangle, before WM_PAINT draws
  };
  // Without a class brush, default erasing has nothing to draw, so fErase stays TRUE for the
  // painter. When the handler answers non-zero, erasing counts as done but the pixel stays 0,
  // because the handler drew nothing.
  const Case cases[] = {
      {"default erase with the class brush", false, true, FALSE, kClassColor},
      {"no class brush: left to the painter", false, false, TRUE, 0},
      {"handler erased", true, true, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetWindowManager();
    InstallWindowPaintHooks();
    HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80}, nullptr, 0, c.brushed);
    ValidateRect(h, nullptr);
    HDC erase_dc = nullptr;
    // Returning false hands the message on to default processing; returning true with *result set
    // claims it.
    Answer() = [&](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
      if (msg != WM_ERASEBKGND || !c.handler_erases) return false;
      // WM_ERASEBKGND carries the erase context in wParam; the check below requires it to be the
      // very context that BeginPaint returns.
      erase_dc = reinterpret_cast<HDC>(wp);
      *result = 1;
      return true;
    };
    // (10,20) is the first pixel inside this rectangle and (9,20) the one just left of it, as
    // probed below.
    const RECT update{10, 20, 30, 40};
    InvalidateRect(h, &update, TRUE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ps.hdc, dc);
    EXPECT_EQ(ps.rcPaint, update);
    EXPECT_EQ(ps.fErase, c.expected_f_erase);
    if (c.handler_erases) {
      EXPECT_EQ(erase_dc, dc);
    }
    EXPECT_EQ(PixelAt(h, 10, 20), c.background ? Opaque(c.background) : 0u);
    EXPECT_EQ(PixelAt(h, 9, 20), 0u) << "erasing stays inside the update rectangle";

    // Although the fill asks for everything, only the update rectangle is drawn: (29,39) is its
    // last pixel, while (30,39) and (29,40) lie just past its right and bottom edges.
    Fill(dc, kEverywhere, kRed);
    EXPECT_EQ(PixelAt(h, 29, 39), Opaque(kRed));
    EXPECT_EQ(PixelAt(h, 30, 39), 0u);
    EXPECT_EQ(PixelAt(h, 29, 40), 0u);
    RECT left{};
    EXPECT_FALSE(GetUpdateRect(h, &left, FALSE)) << "BeginPaint validates";
    EXPECT_TRUE(EndPaint(h, &ps));
    EXPECT_FALSE(EndPaint(h, &ps)) << "a context is ended once";
  }
}

// The final true gives the parent a class brush, and default processing erases it with
// kClassColor; the owner-draw button is 60x25 at (20,30) with control ID 7.
TEST_F(WindowDcTest, DefaultProcessingPaintsWindowsAndOwnerDrawButtons) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100}, nullptr, 0, true);
  HWND button = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 30, 60, 25, parent,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
  HDC item_dc = nullptr;
  RECT item_rect{};
  // Only WM_DRAWITEM is claimed; every other message falls to default processing.
  Answer() = [&](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
    if (msg != WM_DRAWITEM) return false;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    item_dc = dis->hDC;
    item_rect = dis->rcItem;
    Fill(dis->hDC, dis->rcItem, kBlue);
    *result = TRUE;
    return true;
  };
  UpdateWindow(parent);
  UpdateWindow(button);

  ASSERT_NE(item_dc, nullptr) << "owner-draw requests carry a real context";
  // rcItem is in the button's own coordinates, so it is {0,0,60,25} wherever the button sits in
  // its parent.
  EXPECT_EQ(item_rect, (RECT{0, 0, 60, 25}));
  const platform::PixelBuffer picture = ComposeWindowPicture(parent);
  EXPECT_EQ(picture.At(0, 0), Opaque(kClassColor));
  // In the parent's picture the button covers x 20..79 and y 30..54, so (79,54) is its last pixel
  // and (80,54) is the parent's.
  EXPECT_EQ(picture.At(20, 30), Opaque(kBlue));
  EXPECT_EQ(picture.At(79, 54), Opaque(kBlue));
  EXPECT_EQ(picture.At(80, 54), Opaque(kClassColor));
  EXPECT_EQ(WindowFromDC(item_dc), nullptr) << "the item's context is gone once painted";
}

// Each fill produces one change entry holding the window and a rectangle in window pixels. The
// client-context rectangles are shifted by ClientOffset, while the window-context one is not; the
// count of three shows that acquiring and releasing contexts add no entries.
TEST_F(WindowDcTest, EveryDrawingCallReportsItsChangeInWindowCoordinates) {
  HWND h = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, {100, 100, 300, 250});
  const POINT client = ClientOffset(h);
  PixelsObserver observer;
  HDC dc = GetDC(h);
  Fill(dc, {0, 0, 10, 5}, kRed);
  Fill(dc, {20, 20, 30, 30}, kBlue);
  ReleaseDC(h, dc);
  HDC window_dc = GetWindowDC(h);
  Fill(window_dc, {1, 2, 3, 4}, kGrey);
  ReleaseDC(h, window_dc);

  ASSERT_EQ(observer.changes.size(), 3u);
  for (const auto& change : observer.changes) EXPECT_EQ(change.hwnd, h);
  EXPECT_EQ(observer.changes[0].rect, (RECT{client.x, client.y, client.x + 10, client.y + 5}));
  EXPECT_EQ(observer.changes[1].rect, (RECT{client.x + 20, client.y + 20, client.x + 30, client.y + 30}));
  EXPECT_EQ(observer.changes[2].rect, (RECT{1, 2, 3, 4}));
}

// The context is taken at 50x50 and the window then grows to 120x90; the fill still reaches
// (119,89), so clipping follows the current client size, not the size when the context was taken.
TEST_F(WindowDcTest, ContextsFollowTheirWindowAndOutliveItSafely) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  HDC dc = GetDC(h);
  SetWindowPos(h, nullptr, 0, 0, 120, 90, SWP_NOZORDER | SWP_NOMOVE);
  Fill(dc, kEverywhere, kRed);
  EXPECT_EQ(PixelAt(h, 119, 89), Opaque(kRed)) << "the context reaches the grown client area";

  // Releasing with the wrong window fails and leaves the context held, which is why the later
  // release with h still answers 1.
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "released only with its own window";
  DestroyWindow(h);
  // After DestroyWindow, FillRect still reports success, but nothing is drawn. The context then
  // releases once with its window, and a second release answers 0.
  EXPECT_TRUE(FillRect(dc, &kEverywhere, Brush(kBlue))) << "a context of a destroyed window draws nothing";
  EXPECT_EQ(ReleaseDC(h, dc), 1);
  EXPECT_EQ(ReleaseDC(h, dc), 0);
}

// Each call gets one bad argument: a null PAINTSTRUCT, a handle that is no window, a GetDC context
// given to EndPaint, a null PAINTSTRUCT for EndPaint, and a handle that is no context given to
// ReleaseDC. The final release answering 1 shows that the failed calls left dc held.
TEST_F(WindowDcTest, BadArgumentsFail) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(h, nullptr), nullptr);
  EXPECT_EQ(BeginPaint(reinterpret_cast<HWND>(0x7777), &ps), nullptr);
  EXPECT_EQ(GetWindowDC(reinterpret_cast<HWND>(0x7777)), nullptr);
  HDC dc = GetDC(h);
  ps.hdc = dc;
  EXPECT_FALSE(EndPaint(h, &ps)) << "a GetDC context is not a painting";
  EXPECT_FALSE(EndPaint(h, nullptr));
  EXPECT_EQ(ReleaseDC(h, reinterpret_cast<HDC>(0x1234)), 0);
  EXPECT_EQ(ReleaseDC(h, dc), 1);
}

TEST_F(WindowDcTest, ScreenContextServesAsAReferenceForBitmaps) {
  // GetDC with a null window gives a screen context; it is released with a null window too, and it
  // serves here only as the reference for CreateCompatibleBitmap.
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  EXPECT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(WindowDcTest, NonClientRegionLimitsAWindowContext) {
  // The window sits at screen (100,100), so the region's screen rectangle 110..119 maps to window
  // pixels 10..19. That is why (10,10) and (19,19) count as inside, and (20,20) and (9,10) as
  // outside.
  HWND h = Make(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
  struct Case {
    const char* name;
    DWORD flags;
    std::uint32_t inside, outside;  // pixels inside and outside the region
  };
  const Case cases[] = {
      {"intersect", DCX_WINDOW | DCX_INTERSECTRGN, Opaque(kRed), Opaque(kGrey)},
      {"exclude", DCX_WINDOW | DCX_EXCLUDERGN, Opaque(kGrey), Opaque(kRed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first repaints the whole window grey, so the previous case's red cannot leak into
    // this case's probes.
    HDC all = GetWindowDC(h);
    Fill(all, kEverywhere, kGrey);
    ReleaseDC(h, all);
    HRGN region = CreateRectRgn(110, 110, 120, 120);  // screen coordinates
    HDC dc = GetDCEx(h, region, c.flags);
    // The region is deleted before the fill, yet the expectations require the clip to still hold.
    DeleteObject(region);
    Fill(dc, kEverywhere, kRed);
    ReleaseDC(h, dc);
    EXPECT_EQ(PixelAt(h, 10, 10), c.inside);
    EXPECT_EQ(PixelAt(h, 19, 19), c.inside);
    EXPECT_EQ(PixelAt(h, 20, 20), c.outside);
    EXPECT_EQ(PixelAt(h, 9, 10), c.outside);
  }
}

}  // namespace
}  // namespace kavro::gdi::testing
