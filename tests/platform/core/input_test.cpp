// Input through the one injection path: hit testing, the move and size
// loops, double clicks, see-through layered pixels, capture, mouse tracking
// and the built-in push button.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/menu.h"
#include "test_window.h"

using namespace kavro::test;
using namespace kavro::platform;

namespace {

// Sizing frame, caption, system menu, close, minimise and maximise boxes; the hit tests and the
// system-menu tests below rely on these parts of the standard frame.
constexpr DWORD kFrameStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;

class HitTesting : public WindowTest {};

// With the window at (100, 100, 500, 400), the frame covers 8 pixels on each side and the caption
// covers rows 108 to 130, so (300, 120) is caption and (101, 250) is the left sizing edge.
TEST_F(HitTesting, DefaultHitTestOfTheStandardFrame) {
  // Window (100, 100, 500, 400): 8-pixel sizing frame, caption rows 108..130.
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  // One point in screen coordinates and the WM_NCHITTEST code the default procedure must give for
  // it.
  struct Case {
    POINT pt;
    LRESULT code;
  } cases[] = {
      {{300, 250}, HTCLIENT},     {{300, 120}, HTCAPTION},     {{112, 120}, HTSYSMENU},    {{490, 120}, HTCLOSE},
      {{450, 120}, HTMAXBUTTON},  {{400, 120}, HTMINBUTTON},   {{101, 250}, HTLEFT},       {{498, 250}, HTRIGHT},
      {{300, 101}, HTTOP},        {{300, 398}, HTBOTTOM},      {{101, 101}, HTTOPLEFT},    {{498, 101}, HTTOPRIGHT},
      {{101, 398}, HTBOTTOMLEFT}, {{498, 398}, HTBOTTOMRIGHT}, {{104, 390}, HTBOTTOMLEFT}, {{600, 600}, HTNOWHERE},
  };
  // (104, 390) lies in the left frame 10 pixels above the bottom frame, yet it must count as the
  // bottom-left corner, so the corner zone reaches past the frame thickness along the side.
  for (const auto& c : cases) EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.code) << c.pt;
  // Maximising puts the window at (-8, -8, 1928, 1048), so its frame hangs 8 pixels off each
  // screen edge.
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(1, 1000)), HTCLIENT);
  // (-5, 1000) falls in the left frame that hangs off screen; a maximised window gives HTBORDER
  // there instead of HTLEFT, so it offers no sizing.
  EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(-5, 1000)), HTBORDER) << "no sizing while maximised";
}

// The second popup is created later and overlaps the first; each point is resolved against both
// popups and their children.
TEST_F(HitTesting, InputGoesToTheTopmostEnabledVisibleWindowAndTransparentStaticsPassThrough) {
  HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
  HWND above = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  // A plain STATIC child at the top-left of the upper popup; WindowFromPoint must not return it.
  CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, above, nullptr, nullptr, nullptr);
  // Client rectangle (100, 100, 150, 150) of the upper popup, which is screen (200, 200, 250, 250)
  // because the popup has no frame; (210, 210) lands inside it.
  HWND disabled_child = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, {100, 100, 150, 150}, above);
  EXPECT_EQ(WindowFromPoint({150, 150}), above) << "the static lets the point through to its parent";
  EXPECT_EQ(WindowFromPoint({210, 210}), above) << "a disabled child leaves the point to its parent";
  // (50, 50) lies outside the upper popup, so the lower one takes it.
  EXPECT_EQ(WindowFromPoint({50, 50}), below);
  (void)disabled_child;
  // Disabling the top-level window itself, as opposed to the child, must stop the press there.
  EnableWindow(above, FALSE);
  // The log is cleared so that the two checks below see only messages caused by this click.
  TestWindows::Log().clear();
  InjectClick({150, 150});
  PumpMessages();
  EXPECT_TRUE(TestWindows::Of(above, WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(TestWindows::Of(below, WM_LBUTTONDOWN).empty()) << "a disabled window swallows, it does not pass on";
}

// A layered window covers the lower window exactly, so a press that passes through lands on the
// lower one at the same point.
TEST_F(HitTesting, KeyColouredAndAlphaZeroPixelsLetPressesThroughToTheWindowBeneath) {
  HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const COLORREF key = RGB(92, 92, 92);
  const std::uint32_t key_pixel = 0xFF5C5C5C, near_key = 0xFF5C5C5D;
  // Each case paints one pixel under the click point and states whether a press on it reaches the
  // window beneath.
  struct Case {
    const char* name;
    bool per_pixel_alpha;
    std::uint32_t pixel;
    bool passes;
  } cases[] = {
      {"key colour", false, key_pixel, true},
      {"one step off the key", false, near_key, false},
      {"alpha 0, per-pixel", true, 0x00000000, true},
      {"alpha 1, per-pixel", true, 0x01010101, false},
  };
  for (const auto& c : cases) {
    // A new layered window is made for each case so that the mode set by one case (colour key or
    // per-pixel alpha) does not carry into the next.
    HWND layered = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, WS_EX_LAYERED);
    if (c.per_pixel_alpha) {
      SetPerPixelAlpha(layered, true);
    } else {
      SetLayeredWindowAttributes(layered, key, 0, LWA_COLORKEY);
    }
    PixelBuffer* px = WindowPixels(layered);
    // Every pixel is first filled with an opaque colour that is not the key, so only the pixel
    // under the click can let the press through.
    std::fill(px->pixels.begin(), px->pixels.end(), 0xFF102030);
    // Row takes the y coordinate first; row 50, column 60 is client point (60, 50), which is also
    // the screen point because the window sits at the origin with no frame.
    px->Row(50)[60] = c.pixel;
    TestWindows::Log().clear();
    InjectClick({60, 50});
    // The checks below read the press from the log straight after the clock moves, so the press
    // has been handled by then; the one-second step also keeps each case's click apart from the
    // next case's click.
    AdvanceClock(1000);
    // Exactly one of the two windows gets the press in every case: the window beneath when the
    // pixel passes, the layered window otherwise.
    EXPECT_EQ(TestWindows::Of(below, WM_LBUTTONDOWN).size(), c.passes ? 1u : 0u) << c.name;
    EXPECT_EQ(TestWindows::Of(layered, WM_LBUTTONDOWN).size(), c.passes ? 0u : 1u) << c.name;
    DestroyWindow(layered);
  }
}

// The whole layered window is painted in the key colour, so only pixels that the child paints can
// keep a press.
TEST_F(HitTesting, AChildsPaintedPixelCountsForTheColourKey) {
  Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND layered = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, WS_EX_LAYERED);
  SetLayeredWindowAttributes(layered, RGB(92, 92, 92), 0, LWA_COLORKEY);
  auto* top = WindowPixels(layered);
  std::fill(top->pixels.begin(), top->pixels.end(), 0xFF5C5C5C);
  // The child sits at (10, 10, 50, 50) in the layered window's client area, so child pixel (5, 5)
  // is screen point (15, 15).
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, layered);
  WindowPixels(child)->Row(5)[5] = 0xFFFF0000;  // painted: opaque red
  EXPECT_EQ(WindowFromPoint({15, 15}), child);
  // (20, 20) is child pixel (10, 10), which the child never painted, so the key colour still shows
  // there and the press goes through.
  EXPECT_NE(WindowFromPoint({20, 20}), child) << "unpainted child pixels show the key colour beneath";
}

// The child paints nothing and every top-level pixel passes presses, so only native content
// decides whether the child takes the press.
TEST_F(HitTesting, ANativeWidgetOverAChildTakesPressesWhateverThePixelsBeneath) {
  HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  struct Case {
    const char* name;
    DWORD ex_style;
    bool per_pixel_alpha;
    // The expected owner of (20, 20) after SetNativeContent; in the WS_EX_TRANSPARENT case the
    // whole window lets presses through, even over a widget.
    bool widget_takes;  // with the widget shown
  } cases[] = {
      {"colour key", WS_EX_LAYERED, false, true},
      {"per-pixel alpha", WS_EX_LAYERED, true, true},
      {"click-through window", WS_EX_LAYERED | WS_EX_TRANSPARENT, false, false},
  };
  for (const auto& c : cases) {
    HWND layered = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, c.ex_style);
    if (c.per_pixel_alpha) {
      SetPerPixelAlpha(layered, true);  // all pixels alpha 0
    } else {
      SetLayeredWindowAttributes(layered, RGB(92, 92, 92), 0, LWA_COLORKEY);
      auto* px = WindowPixels(layered);
      std::fill(px->pixels.begin(), px->pixels.end(), 0xFF5C5C5C);
    }
    HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, layered);  // paints nothing
    // Before the widget exists, the transparent pixels let (20, 20) through to the lower window in
    // every case.
    EXPECT_EQ(WindowFromPoint({20, 20}), below) << c.name << ": no widget yet";
    SetNativeContent(child, true);
    EXPECT_EQ(WindowFromPoint({20, 20}), c.widget_takes ? child : below) << c.name;
    // (60, 60) is outside the child's rectangle, which ends at 50, so the widget's claim covers
    // only the child's own area.
    EXPECT_EQ(WindowFromPoint({60, 60}), below) << c.name << ": beside the widget";
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({20, 20}), below) << c.name << ": hidden with its window";
    // The child is shown again before its content is taken away, so the last check tests removal
    // of the content and not hiding.
    ShowWindow(child, SW_SHOW);
    SetNativeContent(child, false);
    EXPECT_EQ(WindowFromPoint({20, 20}), below) << c.name << ": widget taken away";
    DestroyWindow(layered);
  }
}

class Loops : public WindowTest {};

// The window moves by the same amount as the cursor: from the press at (300, 120) to the release
// at (350, 170) is (+50, +50), giving (150, 150, 550, 450).
TEST_F(Loops, DraggingTheCaptionMovesTheWindowByTheDraggedDistance) {
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  int timer_ticks = 0;
  TestWindows::Answer() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_TIMER) ++timer_ticks;
    return false;
  };
  SetTimer(h, 1, 100, nullptr);
  InjectMouseDown({300, 120});
  InjectMouseMove({320, 130});
  InjectMouseMove({350, 170});
  InjectMouseUp({350, 170});
  PumpMessages();
  // The move at (320, 130) is only an intermediate step; the result depends on the press and the
  // last position.
  EXPECT_EQ(WindowRect(h), (RECT{150, 150, 550, 450}));
  // The move loop takes capture while it runs and must release it when the button goes up.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(TestWindows::Of(h, WM_ENTERSIZEMOVE).empty());
  EXPECT_FALSE(TestWindows::Of(h, WM_EXITSIZEMOVE).empty());
}

// The press enters the move loop inside PumpMessages, and only the idle handler can end it,
// because no release is queued beforehand.
TEST_F(Loops, TimersKeepTickingDuringAMoveLoop) {
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  SetTimer(h, 1, 100, nullptr);
  int step = 0;
  // The first idle call advances the clock one second and queues the release; later calls return
  // false.
  SetIdleHandler([&] {
    // The user holds the caption for a second before letting go.
    if (step++ == 0) {
      AdvanceClock(1000);
      InjectMouseUp({310, 120});
      return true;
    }
    return false;
  });
  InjectMouseDown({300, 120});
  PumpMessages();
  // With a 100 ms timer, one second held in the loop gives 1000 / 100 = 10 WM_TIMER messages, so
  // the loop keeps dispatching timers.
  EXPECT_EQ(TestWindows::Of(h, WM_TIMER).size(), 10u);
  // The release at (310, 120) is 10 pixels right of the press, so the window moves by (+10, 0).
  EXPECT_EQ(WindowRect(h), (RECT{110, 100, 510, 400}));
}

// Each case presses on a sizing zone and releases elsewhere; movement along the axis the zone
// doesn't size is ignored, for example the 10-pixel vertical drift of the left-edge case.
TEST_F(Loops, SizingBordersResizeWithinTheMinimumTrackingSize) {
  struct Case {
    POINT press, release;
    RECT expected;
  } cases[] = {
      {{101, 250}, {51, 260}, {50, 100, 500, 400}},    // left edge
      {{498, 398}, {598, 448}, {100, 100, 600, 450}},  // bottom-right corner
      {{498, 250}, {100, 250}, {100, 100, 300, 400}},  // right edge, held at the 200-pixel minimum
      {{300, 101}, {300, 390}, {100, 300, 500, 400}},  // top edge, held at the 100-pixel minimum
  };
  for (const auto& c : cases) {
    HWND h = Make(kFrameStyle, {100, 100, 500, 400});
    // The minimum tracking size of 200 by 100 limits how far the loop lets an edge go.
    TestWindows::Answer() = [](HWND, UINT m, WPARAM, LPARAM lp, LRESULT*) {
      if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {200, 100};
      return false;
    };
    InjectMouseDown(c.press);
    InjectMouseMove(c.release);
    InjectMouseUp(c.release);
    PumpMessages();
    // Right-edge case: dragging x to 100 would leave a width of 0, so the width is held at 200 and
    // right becomes 300; top-edge case: 390 would leave a height of 10, so top is held at 400 -
    // 100 = 300.
    EXPECT_EQ(WindowRect(h), c.expected) << c.press;
    // WM_SIZING is sent while the loop runs, which gives the window a chance to adjust the
    // rectangle.
    EXPECT_FALSE(TestWindows::Of(h, WM_SIZING).empty());
    DestroyWindow(h);
    AdvanceClock(1000);  // no double click with the next case
  }
}

// SC_SIZE plus a WMSZ edge code (8 bottom-right, 4 top-left, 3 top) starts sizing from that edge
// even though a WS_POPUP has no sizing frame; the drag is measured from the point in lParam and
// not from the press.
TEST_F(Loops, SizeCommandsSizeEvenABorderlessPopupFromTheGivenEdge) {
  struct Case {
    WPARAM command;
    POINT from, to;
    RECT expected;
  } cases[] = {
      {SC_SIZE + 8, {499, 399}, {549, 449}, {100, 100, 550, 450}},  // bottom right
      {SC_SIZE + 4, {100, 100}, {450, 150}, {300, 150, 500, 400}},  // top left, held at 200 wide
      {SC_SIZE + 3, {300, 100}, {300, 80}, {100, 80, 500, 400}},    // top
  };
  for (const auto& c : cases) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    // The window starts sizing from its own press handler, as a frameless
    // window with sizing zones does.
    TestWindows::Answer() = [&c](HWND hwnd, UINT m, WPARAM, LPARAM lp, LRESULT*) {
      if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {200, 100};
      // Bottom-right case: the drag runs from the lParam point (499, 399) to (549, 449), which is
      // +50 each way, giving (100, 100, 550, 450).
      if (m == WM_LBUTTONDOWN) SendMessageW(hwnd, WM_SYSCOMMAND, c.command, MAKELPARAM(c.from.x, c.from.y));
      return false;
    };
    InjectMouseDown({300, 250});
    InjectMouseMove(c.to);
    InjectMouseUp(c.to);
    PumpMessages();
    // Top-left case: left would be 100 + 350 = 450, leaving a width of 50, so it is held at 200
    // wide and left becomes 300; top follows to 150.
    EXPECT_EQ(WindowRect(h), c.expected) << c.command;
    DestroyWindow(h);
    AdvanceClock(1000);  // no double click with the next case
  }
}

// SC_MOVE with lParam 0 measures the drag from the cursor position when the command arrives, here
// the press at (150, 150).
TEST_F(Loops, SystemCommandMoveStartsAtTheCursorImmediately) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  TestWindows::Answer() = [](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
    return false;
  };
  InjectMouseDown({150, 150});
  InjectMouseMove({170, 140});
  InjectMouseUp({180, 130});
  PumpMessages();
  // The release at (180, 130) counts as the last position even though no move was injected there:
  // (+30, -20) from the press moves (100, 100) to (130, 80).
  EXPECT_EQ(WindowRect(h), (RECT{130, 80, 330, 280}));
}

TEST_F(Loops, DoubleClickOnTheCaptionMaximisesAndRestores) {
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  // (300, 120) is in the caption of the normal window.
  InjectDoubleClick({300, 120});
  PumpMessages();
  EXPECT_TRUE(IsZoomed(h));
  // The one-second gap keeps the first click of the next double click from pairing with the last
  // click of this one.
  AdvanceClock(1000);
  // The maximised window's top frame hangs off screen, and its caption covers screen rows 0 to 22
  // above the client top at 23, so y = 10 is caption.
  InjectDoubleClick({960, 10});  // the caption of the maximised window
  PumpMessages();
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 500, 400}));
}

// The BUTTON child covers only (0, 0, 10, 10), so the clicks at (50, 50) all go to the test
// window.
TEST_F(Loops, DoubleClicksReachOnlyClassesThatAskForThem) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});  // the test class has CS_DBLCLKS
  HWND button = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h, nullptr, nullptr, nullptr);
  (void)button;
  InjectDoubleClick({50, 50});
  InjectClick({50, 50});
  PumpMessages();
  // A third quick click after a double click is a plain press again; it does not make another
  // WM_LBUTTONDBLCLK.
  EXPECT_EQ(TestWindows::Messages(h, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
  AdvanceClock(1000);
  TestWindows::Log().clear();
  InjectClick({50, 50});
  // 600 ms between the clicks is longer than the double-click interval, so both clicks arrive as
  // WM_LBUTTONDOWN.
  AdvanceClock(600);
  InjectClick({50, 50});
  PumpMessages();
  EXPECT_EQ(TestWindows::Messages(h, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}))
      << "too slow for a double click";
}

// (490, 120) is the close box in the hit-test table above; releasing at (300, 250), in the client
// area, must not close.
TEST_F(Loops, CaptionCloseBoxClosesOnlyWhenReleasedOverIt) {
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  InjectMouseDown({490, 120});
  InjectMouseUp({300, 250});
  PumpMessages();
  EXPECT_TRUE(IsWindow(h));
  // The clock step keeps the next click from pairing with the earlier press as a double click.
  AdvanceClock(1000);
  InjectClick({490, 120});
  PumpMessages();
  EXPECT_FALSE(IsWindow(h));
}

// A click on the system-menu zone at (112, 120) asks the menu responder; the responder's return
// value is then carried out as WM_SYSCOMMAND.
TEST_F(Loops, SystemMenuChoiceBecomesASystemCommand) {
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  std::vector<MenuItemView> shown;
  SetMenuResponder([&](const MenuRequest& r) {
    shown = r.items;
    return SC_MAXIMIZE;
  });
  InjectClick({112, 120});
  PumpMessages();
  EXPECT_TRUE(IsZoomed(h));
  // The responder gets the whole item list, seven entries for this frame style, with SC_RESTORE
  // first.
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0].id, SC_RESTORE);
  EXPECT_NE(shown[0].flags & MF_GRAYED, 0u) << "restore is grayed for a normal window";
}

TEST_F(Loops, ADragCommandOnceTheButtonIsUpStartsNoLoop) {
  // A press handler that opened a menu first, say, drags only if the button
  // is still held; later pointer moves must not carry the window.
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  // No button is down when each command is sent, so neither SC_MOVE nor SC_SIZE (bottom-right) may
  // enter its loop.
  for (WPARAM command : {WPARAM{SC_MOVE + HTCAPTION}, WPARAM{SC_SIZE + WMSZ_BOTTOMRIGHT}}) {
    SendMessageW(h, WM_SYSCOMMAND, command, MAKELPARAM(300, 120));
    // Without a loop, the later pointer move is plain hover and leaves the rectangle as it was.
    InjectMouseMove({400, 220});
    PumpMessages();
    EXPECT_EQ(WindowRect(h), (RECT{100, 100, 500, 400})) << std::hex << command;
    EXPECT_TRUE(TestWindows::Of(h, WM_ENTERSIZEMOVE).empty());
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// The caption press starts a move loop that is still running when the posted maximise is
// dispatched.
TEST_F(Loops, AMoveLoopEndsWhenItsWindowIsMaximisedMeanwhile) {
  HWND h = Make(kFrameStyle, {100, 100, 500, 400});
  InjectMouseDown({300, 120});
  PostMessageW(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);  // handled inside the loop
  InjectMouseMove({350, 170});
  InjectMouseMove({400, 220});
  PumpMessages();
  EXPECT_TRUE(IsZoomed(h));
  // The maximised rectangle wins over the two moves that follow, which no longer carry the window
  // because the loop has ended.
  EXPECT_EQ(WindowRect(h), (RECT{-8, -8, 1928, 1048}));
  EXPECT_EQ(GetCapture(), nullptr);
  // The release that was never sent is sent now, so the button doesn't stay down in the injected
  // input state.
  InjectMouseUp({400, 220});
  PumpMessages();
}

// Every case checks all six commands, so any command not listed in grayed must be enabled, and
// SC_CLOSE is enabled in every case.
TEST_F(Loops, SystemMenuItemsFollowTheShowStateAndTheStyle) {
  struct Case {
    const char* name;
    DWORD style;
    int show;
    std::vector<UINT> grayed;
  } cases[] = {
      {"normal", kFrameStyle, SW_SHOWNORMAL, {SC_RESTORE}},
      {"maximised", kFrameStyle, SW_MAXIMIZE, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
      {"minimised", kFrameStyle, SW_MINIMIZE, {SC_MOVE, SC_SIZE, SC_MINIMIZE}},
      {"fixed frame without boxes",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
       SW_SHOWNORMAL,
       {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}},
  };
  for (const auto& c : cases) {
    HWND h = Make(c.style, {100, 100, 500, 400});
    ShowWindow(h, c.show);
    // FALSE asks for the window's own system menu as it is, so its item states reflect the show
    // state set just before.
    HMENU menu = GetSystemMenu(h, FALSE);
    for (UINT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
      const bool grayed = std::find(c.grayed.begin(), c.grayed.end(), id) != c.grayed.end();
      EXPECT_EQ((GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0, grayed) << c.name << " " << std::hex << id;
    }
    DestroyWindow(h);
  }
}

class Tracking : public WindowTest {};

// Only window a asks for tracking, and it asks again on each WM_MOUSEMOVE it gets.
TEST_F(Tracking, HoverAfterTheHoverTimeAndLeaveWhenThePointerGoes) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = Make(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  TestWindows::Answer() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (hwnd == a && m == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_HOVER | TME_LEAVE;
      tme.hwndTrack = hwnd;
      tme.dwHoverTime = HOVER_DEFAULT;
      EXPECT_TRUE(TrackMouseEvent(&tme));
    }
    return false;
  };
  InjectMouseMove({50, 50});
  // HOVER_DEFAULT gives a 400 ms hover time: at 399 ms there is nothing yet, and 1 ms more gives
  // exactly one hover.
  AdvanceClock(399);
  EXPECT_TRUE(TestWindows::Of(a, WM_MOUSEHOVER).empty());
  AdvanceClock(1);
  ASSERT_EQ(TestWindows::Of(a, WM_MOUSEHOVER).size(), 1u);
  // The hover point is in a's client coordinates; a sits at the origin with no frame, so it equals
  // the screen point.
  EXPECT_EQ(TestWindows::Of(a, WM_MOUSEHOVER)[0].lparam, MAKELPARAM(50, 50));
  AdvanceClock(2000);
  // Without another move there is no new request, so two more seconds bring no second hover.
  EXPECT_EQ(TestWindows::Of(a, WM_MOUSEHOVER).size(), 1u) << "one hover per request";
  EXPECT_TRUE(TestWindows::Of(a, WM_MOUSELEAVE).empty());
  // Moving onto b makes a lose the pointer, which sends a its WM_MOUSELEAVE; b never asked for
  // tracking and so gets none.
  InjectMouseMove({250, 50});
  PumpMessages();
  EXPECT_EQ(TestWindows::Of(a, WM_MOUSELEAVE).size(), 1u);
  EXPECT_TRUE(TestWindows::Of(b, WM_MOUSELEAVE).empty());
}

// With capture set on a, input over the other window goes to a, and points are given relative to
// a's client origin (100, 100).
TEST_F(Tracking, CaptureSendsEverythingToTheCaptureWindowInClientCoordinates) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
  Make(WS_POPUP | WS_VISIBLE, {300, 300, 400, 400});
  SetCapture(a);
  InjectMouseMove({350, 350});
  PumpMessages();
  ASSERT_EQ(TestWindows::Of(a, WM_MOUSEMOVE).size(), 1u);
  // The move happens over the second window at (350, 350) and arrives at a as (350 - 100, 350 -
  // 100) = (250, 250).
  EXPECT_EQ(TestWindows::Of(a, WM_MOUSEMOVE)[0].lparam, MAKELPARAM(250, 250));
  InjectMouseDown({350, 350});
  PumpMessages();
  // An injected press updates the asynchronous button state as well as the wParam key flags of the
  // message.
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
  EXPECT_EQ(TestWindows::Of(a, WM_LBUTTONDOWN).back().wparam & MK_LBUTTON, MK_LBUTTON);
}

class Buttons : public WindowTest {};

TEST_F(Buttons, AClickIsAPressAndAReleaseInside) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  // The button is at (10, 10) with size 80 by 30, which is screen (10, 10, 90, 40) inside the
  // origin-placed parent; id 1000 comes back in WM_COMMAND.
  HWND button = CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE, 10, 10, 80, 30, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000)), nullptr, nullptr);
  struct Case {
    POINT release;
    bool clicked;
  } cases[] = {{{50, 25}, true}, {{150, 150}, false}};
  for (const auto& c : cases) {
    TestWindows::Log().clear();
    InjectMouseDown({50, 25});
    InjectMouseMove(c.release);
    InjectMouseUp(c.release);
    PumpMessages();
    const auto commands = TestWindows::Of(parent, WM_COMMAND);
    ASSERT_EQ(commands.size(), c.clicked ? 1u : 0u) << c.release;
    if (c.clicked) {
      // The notification carries the id in the low word and BN_CLICKED in the high word, with the
      // button's handle in lParam.
      EXPECT_EQ(commands[0].wparam, MAKEWPARAM(1000, BN_CLICKED));
      EXPECT_EQ(commands[0].lparam, reinterpret_cast<LPARAM>(button));
    }
    // The pushed state is cleared after the release in both cases, including when the release was
    // outside and no click was reported.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The clock step keeps the next case's press from pairing with this release as a double click.
    AdvanceClock(1000);
  }
}

TEST_F(Buttons, OwnerDrawButtonsAskTheirParentToDrawWithTheirState) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND button = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 80, 30, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
  std::vector<UINT> states;
  // The parent answers WM_DRAWITEM and records the state of each draw; the item rectangle is in
  // the button's own client coordinates, (0, 0, 80, 30).
  TestWindows::Answer() = [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    if (m != WM_DRAWITEM) return false;
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    EXPECT_EQ(wp, 7u);
    EXPECT_EQ(dis->CtlType, ODT_BUTTON);
    EXPECT_EQ(dis->hwndItem, button);
    EXPECT_EQ(dis->rcItem, (RECT{0, 0, 80, 30}));
    states.push_back(dis->itemState);
    return true;
  };
  // This first pump delivers the draw for the button's first paint, whose state is 0.
  PumpMessages();
  InjectMouseDown({20, 20});
  PumpMessages();
  InjectMouseUp({20, 20});
  PumpMessages();
  // Disabling also drops the focus, which is why the last draw shows ODS_DISABLED alone.
  EnableWindow(button, FALSE);
  PumpMessages();
  // Exactly four draws: first paint, press (selected and focused), release (focused only),
  // disable.
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(states[0], 0u);
  EXPECT_EQ(states[1], ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(states[2], ODS_FOCUS);
  EXPECT_EQ(states[3], ODS_DISABLED);
}

}  // namespace
