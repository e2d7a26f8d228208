// Window lifetime, the standard frame, show states, the queue and timers.
#include <gtest/gtest.h>

#include "platform/core/message_box.h"
#include "test_window.h"

using namespace kavro::test;
using namespace kavro::platform;

namespace {

class Lifetime : public WindowTest {};

// The client rectangle is already settled when WM_CREATE arrives, because WM_NCCALCSIZE comes
// before it.
TEST_F(Lifetime, CreationMessagesComeInOrderAndClientIsKnownBeforeCreate) {
  RECT client_at_create{};
  TestWindows::Answer() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_CREATE) GetClientRect(h, &client_at_create);
    return false;
  };
  HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(TestWindows::Messages(h, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // WS_OVERLAPPEDWINDOW at 400 by 300 loses 8 pixels of frame on each side and a 23-pixel caption:
  // 400 - 16 wide and 300 - 8 - 8 - 23 = 261 high.
  EXPECT_EQ(client_at_create, (RECT{0, 0, 400 - 16, 300 - 8 - 8 - 23}));
  EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(Lifetime, CreateReturningMinusOneOrNcCreateFalseFailsCreation) {
  // NCCREATE refuses by answering FALSE and CREATE refuses by answering -1; refused is captured by
  // reference, so each lambda reads the value of its own loop pass.
  for (UINT refused : {WM_NCCREATE, WM_CREATE}) {
    TestWindows::Answer() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != refused) return false;
      *r = m == WM_CREATE ? -1 : FALSE;
      return true;
    };
    TestWindows::Log().clear();
    EXPECT_EQ(Make(WS_POPUP, {0, 0, 10, 10}), nullptr);
    // Even a refused creation sends WM_NCDESTROY to the half-made window, and it leaves no
    // top-level window behind.
    EXPECT_FALSE(TestWindows::Messages(nullptr, {WM_NCDESTROY}).empty()) << "message " << refused;
    EXPECT_TRUE(TopLevelWindowsInZOrder().empty());
  }
}

// Owned popups are destroyed completely first; then the owner gets WM_DESTROY, then its children
// are destroyed, and only then does the owner get WM_NCDESTROY.
TEST_F(Lifetime, DestroyGoesParentDestroyThenChildrenThenParentNcDestroyAndOwnedFirst) {
  HWND owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  HWND child = Make(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, owner, 0, 7);
  HWND owned = Make(WS_POPUP | WS_VISIBLE, {20, 20, 80, 80}, owner);
  TestWindows::Log().clear();
  ASSERT_TRUE(DestroyWindow(owner));
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& r : TestWindows::Log())
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
  const std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY},
                                                    {child, WM_DESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {owner, child, owned}) EXPECT_FALSE(IsWindow(h));
  // A second destroy of a handle that is gone returns FALSE.
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(Lifetime, DestroyingInsideItsOwnHandlerIsSafe) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  TestWindows::Answer() = [](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) {
      DestroyWindow(hwnd);
      // Returning false after the destroy still passes WM_USER to default processing with the dead
      // handle.
      SetWindowTextW(hwnd, u"late");  // the handle is gone: refused, no crash
    }
    return false;
  };
  SendMessageW(h, WM_USER, 0, 0);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(Lifetime, RelationsStylesTextAndIds) {
  HWND top = Make(WS_POPUP, {0, 0, 200, 200});
  HWND child = Make(WS_CHILD, {0, 0, 10, 10}, top, 0, 42);
  // A popup whose given parent is a child is owned by that child's top-level window, which
  // GetParent then reports for the popup.
  HWND popup = Make(WS_POPUP, {0, 0, 10, 10}, child);  // owned by the child's top level
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetDlgItem(top, 42), child);
  EXPECT_EQ(GetDlgCtrlID(child), 42);
  EXPECT_TRUE(IsChild(top, child));
  // SetWindowLongW returns the previous value, 0 for a new WS_POPUP.
  EXPECT_EQ(SetWindowLongW(top, GWL_EXSTYLE, WS_EX_LAYERED), 0);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(top, GWL_EXSTYLE)), WS_EX_LAYERED);
  SetWindowTextW(top, u"标题");
  WCHAR buf[8];
  EXPECT_EQ(GetWindowTextW(top, buf, 8), 2);
  EXPECT_EQ(std::u16string(buf), u"标题");
  // A buffer of 2 holds one character plus the terminator, so the count returned is 1.
  EXPECT_EQ(GetWindowTextW(top, buf, 2), 1);  // cut to fit, terminated
  EXPECT_EQ(std::u16string(buf), u"标");
}

class Geometry : public WindowTest {};

// WS_CAPTION gives 3 pixels per side plus the 23-pixel caption (top 100 + 3 + 23 = 126);
// WS_THICKFRAME gives 8 (100 + 8 + 23 = 131); WS_EX_CLIENTEDGE adds 2 to the 1-pixel border (103).
TEST_F(Geometry, StandardFrameGivesTheClientRectangle) {
  struct Case {
    DWORD style, ex_style;
    RECT client;  // of a window at (100, 100, 500, 400)
  } cases[] = {
      {WS_POPUP, 0, {100, 100, 500, 400}},
      {WS_POPUP | WS_BORDER, 0, {101, 101, 499, 399}},
      {WS_POPUP | WS_CAPTION, 0, {103, 126, 497, 397}},
      {WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, {108, 131, 492, 392}},
      {WS_POPUP | WS_THICKFRAME, 0, {108, 108, 492, 392}},
      {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {103, 103, 497, 397}},
  };
  for (const auto& c : cases) {
    HWND h = Make(c.style, {100, 100, 500, 400}, nullptr, c.ex_style);
    EXPECT_EQ(ClientScreenRect(h), c.client) << std::hex << c.style;
    RECT adjusted = c.client;
    // AdjustWindowRectEx must exactly undo the frame for each style, turning the client rectangle
    // back into the window rectangle.
    AdjustWindowRectEx(&adjusted, c.style, FALSE, c.ex_style);
    EXPECT_EQ(adjusted, (RECT{100, 100, 500, 400})) << std::hex << c.style;
    DestroyWindow(h);
  }
}

TEST_F(Geometry, ChildrenMoveWithTheirParentAndMapPoints) {
  HWND top = Make(WS_POPUP | WS_CAPTION, {100, 100, 400, 400});
  HWND child = Make(WS_CHILD, {10, 20, 60, 70}, top);
  // The captioned parent's client area starts at (103, 126), so child (10, 20) is screen (113,
  // 146).
  EXPECT_EQ(WindowRect(child), (RECT{113, 146, 163, 196}));
  MoveWindow(top, 200, 300, 300, 300, TRUE);
  // The parent's client origin moves to (203, 326), and the child moves with it to (213, 346).
  EXPECT_EQ(WindowRect(child), (RECT{213, 346, 263, 396}));
  POINT p{5, 5};
  MapWindowPoints(child, top, &p, 1);
  // Child point (5, 5) plus the child's offset (10, 20) in the parent gives (15, 25).
  EXPECT_EQ(p, (POINT{15, 25}));
  EXPECT_EQ(TestWindows::Of(child, WM_MOVE).size(), 1u) << "a child keeps its place in its parent";
}

// A size-only change sends WM_SIZE but no WM_MOVE, and the window's pixel buffer is resized to the
// new size.
TEST_F(Geometry, SetWindowPosReportsChangesOnceWithWindowPosMessages) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  TestWindows::Log().clear();
  SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(TestWindows::Messages(h, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  EXPECT_EQ(TestWindows::Of(h, WM_SIZE).back().lparam, MAKELPARAM(300, 200));
  EXPECT_EQ(WindowPixels(h)->width, 300);
  EXPECT_EQ(WindowPixels(h)->height, 200);
}

TEST_F(Geometry, MetricsAndWorkArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
  // Frame plus padded border gives the 8 pixels that the frame tests above use.
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER), 8);
  // 1920 + 16: the maximised width is the work area plus an 8-pixel frame on each side; the height
  // is 1040 + 16 = 1056.
  EXPECT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), 1936);
  EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), 1056);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1920, 1040}));
  // Screen of 2560 by 1440 with a work area starting at y = 40, which leaves 1400 rows.
  SetScreen({2560, 1440, {0, 40, 2560, 1440}});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 2560);
  EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), 1400 + 16);
}

class ShowStates : public WindowTest {};

TEST_F(ShowStates, MaximiseOverhangsTheWorkAreaAndRestoreGivesTheOldRectangleBack) {
  HWND h = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_VISIBLE, {100, 100, 900, 700});
  TestWindows::Log().clear();
  ShowWindow(h, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));
  // The maximised window overhangs the 1920 by 1040 work area by its 8-pixel frame on each side.
  EXPECT_EQ(WindowRect(h), (RECT{-8, -8, 1928, 1048}));
  // The client area fills the work area below the 23-pixel caption.
  EXPECT_EQ(ClientScreenRect(h), (RECT{0, 23, 1920, 1040}));
  EXPECT_EQ(TestWindows::Of(h, WM_SIZE).back().wparam, SIZE_MAXIMIZED);
  WINDOWPLACEMENT wp;
  ASSERT_TRUE(GetWindowPlacement(h, &wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The normal rectangle survives maximising, and restoring returns to it.
  EXPECT_EQ(wp.rcNormalPosition, (RECT{100, 100, 900, 700}));
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 900, 700}));
  EXPECT_EQ(TestWindows::Of(h, WM_SIZE).back().wparam, SIZE_RESTORED);
}

// Minimising moves the window off screen (right < 0) and reports size 0 with SIZE_MINIMIZED.
TEST_F(ShowStates, MinimiseLeavesTheScreenWithAZeroSizeAndOwnedPopupsFollow) {
  HWND owner = Make(WS_POPUP | WS_VISIBLE, {100, 100, 600, 400});
  HWND owned = Make(WS_POPUP | WS_VISIBLE, {120, 120, 300, 300}, owner);
  HWND hidden_owned = Make(WS_POPUP, {120, 120, 300, 300}, owner);
  TestWindows::Log().clear();
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(owner));
  const auto size = TestWindows::Of(owner, WM_SIZE);
  ASSERT_FALSE(size.empty());
  EXPECT_EQ(size.back().wparam, SIZE_MINIMIZED);
  EXPECT_EQ(size.back().lparam, 0);
  EXPECT_FALSE(TestWindows::Of(owner, WM_MOVE).empty());
  EXPECT_LT(WindowRect(owner).right, 0);
  EXPECT_FALSE(IsWindowVisible(owned));
  // Visible owned popups are hidden with SW_PARENTCLOSING and are shown again on restore.
  EXPECT_EQ(TestWindows::Of(owned, WM_SHOWWINDOW).back().lparam, SW_PARENTCLOSING);

  ShowWindow(owner, SW_RESTORE);
  EXPECT_EQ(WindowRect(owner), (RECT{100, 100, 600, 400}));
  EXPECT_TRUE(IsWindowVisible(owned));
  // A popup that was already hidden before the minimise stays hidden after the restore.
  EXPECT_FALSE(IsWindowVisible(hidden_owned)) << "only what the owner hid comes back";
}

TEST_F(ShowStates, RestoringAMinimisedMaximisedWindowMaximisesIt) {
  HWND h = Make(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, {100, 100, 500, 500});
  ShowWindow(h, SW_MAXIMIZE);
  ShowWindow(h, SW_MINIMIZE);
  WINDOWPLACEMENT wp;
  GetWindowPlacement(h, &wp);
  // Minimising from the maximised state sets WPF_RESTORETOMAXIMIZED, so the first restore
  // maximises and only the second one returns to the normal rectangle.
  EXPECT_EQ(wp.flags & WPF_RESTORETOMAXIMIZED, WPF_RESTORETOMAXIMIZED);
  ShowWindow(h, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(h));
  ShowWindow(h, SW_RESTORE);
  EXPECT_EQ(WindowRect(h), (RECT{100, 100, 500, 500}));
}

TEST_F(ShowStates, SetWindowPlacementNeedsItsLengthAndSetsTheNormalRectangle) {
  HWND h = Make(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, {0, 0, 400, 300});
  WINDOWPLACEMENT wp;
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = {-8, -31, 1928, 1088};
  // A length other than sizeof(WINDOWPLACEMENT) is refused.
  wp.length = 40;
  EXPECT_FALSE(SetWindowPlacement(h, &wp));
  wp.length = sizeof(WINDOWPLACEMENT);
  ShowWindow(h, SW_MAXIMIZE);
  ASSERT_TRUE(SetWindowPlacement(h, &wp));
  EXPECT_FALSE(IsZoomed(h));
  // SW_SHOWNORMAL un-maximises the window and applies the given normal rectangle as it is, even
  // though it reaches past the screen.
  EXPECT_EQ(WindowRect(h), (RECT{-8, -31, 1928, 1088}));
}

class Queue : public WindowTest {};

// The handler answers every message from WM_USER up, so only default processing sees the lower
// messages.
TEST_F(Queue, PostedMessagesArriveInOrderAfterTheCurrentOne) {
  HWND h = Make(WS_POPUP, {0, 0, 10, 10});
  std::vector<UINT> seen;
  TestWindows::Answer() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m < WM_USER) return false;
    seen.push_back(m);
    if (m == WM_USER) {
      PostMessageW(hwnd, WM_USER + 2, 0, 0);
      SendMessageW(hwnd, WM_USER + 3, 0, 0);  // sent: handled at once
    }
    return true;
  };
  PostMessageW(h, WM_USER, 0, 0);
  PostMessageW(h, WM_USER + 1, 0, 0);
  PumpMessages();
  // The sent WM_USER + 3 runs inside the WM_USER handler; the posted WM_USER + 2 queues behind
  // WM_USER + 1, which was already waiting.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(Queue, ThreadMessagesAndQuit) {
  ASSERT_TRUE(PostMessageW(nullptr, WM_APP, 5, 6));
  PostQuitMessage(3);
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, WM_APP);
  // WM_QUIT makes GetMessageW return FALSE with the exit code in wParam.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), -1) << "headless with nothing to wait for";
  // A handle that names no window makes PostMessageW fail.
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x1234), WM_APP, 0, 0));
}

class Timers : public WindowTest {};

// Each handler call records the virtual time, which shows that the clock is stepped to each due
// time in turn and does not jump straight to the end.
TEST_F(Timers, FireOnTheVirtualClockInOrder) {
  HWND a = Make(WS_POPUP, {0, 0, 10, 10});
  HWND b = Make(WS_POPUP, {0, 0, 10, 10});
  std::vector<std::pair<std::uint64_t, UINT_PTR>> ticks;
  TestWindows::Answer() = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_TIMER) ticks.emplace_back(ClockMs(), wp);
    return m == WM_TIMER;
  };
  SetTimer(a, 1, 1000, nullptr);
  SetTimer(b, 2, 1500, nullptr);
  AdvanceClock(999);
  EXPECT_TRUE(ticks.empty());
  AdvanceClock(2001);
  // 1000 ms and 1500 ms periods over 3000 ms: a at 1000, 2000 and 3000, b at 1500 and 3000, with a
  // before b at 3000.
  const std::vector<std::pair<std::uint64_t, UINT_PTR>> expected{{1000, 1}, {1500, 2}, {2000, 1}, {3000, 1}, {3000, 2}};
  EXPECT_EQ(ticks, expected);
  KillTimer(a, 1);
  DestroyWindow(b);
  ticks.clear();
  AdvanceClock(5000);
  EXPECT_TRUE(ticks.empty()) << "killed timers and timers of destroyed windows stay quiet";
}

// The first tick opens a box, and the responder spends 3000 ms inside it, so ticks at 2000, 3000
// and 4000 arrive inside the box and make four in all.
TEST_F(Timers, KeepFiringInsideANestedMessageBoxWhileTheOwnerIsDisabled) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  int ticks = 0, boxes = 0;
  bool owner_enabled_in_box = true;
  TestWindows::Answer() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_TIMER) return false;
    ++ticks;
    if (ticks == 1) {
      ++boxes;
      EXPECT_EQ(MessageBoxW(hwnd, u"retry?", u"", MB_OKCANCEL), IDCANCEL);
    }
    return true;
  };
  SetMessageBoxResponder([&](const MessageBoxRequest& box) {
    // The owner is disabled while the box is up and enabled again after it closes.
    owner_enabled_in_box = IsWindowEnabled(box.owner);
    AdvanceClock(3000);  // the user takes three seconds to answer
    return IDCANCEL;
  });
  SetTimer(h, 1, 1000, nullptr);
  AdvanceClock(1000);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(ticks, 4) << "the tick that opened the box, then three during it";
  EXPECT_FALSE(owner_enabled_in_box);
  EXPECT_TRUE(IsWindowEnabled(h));
  SetMessageBoxResponder(nullptr);
  // Clears the record of shown boxes so this box is not left in it after the test.
  TakeShownMessageBoxes();
}

}  // namespace

namespace {

class Painting : public WindowTest {};

TEST_F(Painting, InvalidWindowsGetTheirFramePaintedThenTheirClientWhenTheQueueIsEmpty) {
  HWND h = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 200, 200});
  // This pump delivers the paint from creation, so the log starts without it.
  PumpMessages();
  TestWindows::Log().clear();
  RECT r{10, 10, 20, 20};
  InvalidateRect(h, &r, FALSE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(update, r);
  PostMessageW(h, WM_USER, 0, 0);
  PumpMessages();
  // WM_PAINT waits for the queue to empty, so the posted WM_USER comes first.
  EXPECT_EQ(TestWindows::Messages(h, {WM_USER, WM_PAINT}), (std::vector<UINT>{WM_USER, WM_PAINT}));
  // Default processing validated the area, so no update region is left.
  EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
  TestWindows::Log().clear();
  MoveWindow(h, 0, 0, 300, 300, TRUE);  // a new size repaints frame and client
  PumpMessages();
  EXPECT_EQ(TestWindows::Messages(h, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_NCPAINT, WM_PAINT}));
}

TEST_F(Painting, AProcedureThatNeverValidatesCannotSpinTheLoop) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // The handler answers WM_PAINT without validating; PumpMessages must still return, and the
  // window gets only one paint.
  TestWindows::Answer() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_PAINT; };
  InvalidateRect(h, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(TestWindows::Of(h, WM_PAINT).size(), 1u);
}

// Records each observer callback as a short string so that the order of notifications can be
// compared.
struct Recorder : WindowObserver {
  std::vector<std::string> events;
  void OnWindowCreated(HWND) override { events.push_back("created"); }
  void OnWindowDestroyed(HWND) override { events.push_back("destroyed"); }
  void OnWindowRectChanged(HWND, const RECT& r) override {
    events.push_back("rect " + std::to_string(r.left) + "," + std::to_string(r.top));
  }
  void OnWindowShown(HWND, bool visible) override { events.push_back(visible ? "shown" : "hidden"); }
  void OnPixelsChanged(HWND, const RECT&) override { events.push_back("pixels"); }
};

TEST_F(Painting, ObserversHearOfWindowsComingMovingShowingAndGoing) {
  Recorder recorder;
  AddWindowObserver(&recorder);
  HWND h = Make(WS_POPUP, {0, 0, 100, 100});
  ShowWindow(h, SW_SHOW);
  MoveWindow(h, 5, 6, 100, 100, TRUE);
  NotifyPixelsChanged(h, {0, 0, 10, 10});
  DestroyWindow(h);
  // The observer is removed before the local recorder goes out of scope.
  RemoveWindowObserver(&recorder);
  // Creation at (0, 0) gives no rect event; destroying a visible window reports hidden before
  // destroyed.
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"created", "shown", "rect 5,6", "pixels", "hidden", "destroyed"}));
}

}  // namespace
