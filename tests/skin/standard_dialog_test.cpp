// The colour-keyed standard dialog: layered with its key, presses passed to
// the parent, sizing zones only outside modes 1 to 4, size limits, and OK or
// Cancel closing the parent first.
#include <gtest/gtest.h>

#include "skin/standard_dialog.h"
#include "window_fixture.h"

namespace kavro::skin::testing {
namespace {

using platform::InjectKey;
using platform::InjectMouseDown;
using platform::InjectMouseMove;
using platform::InjectMouseUp;
using platform::PumpMessages;

// The dialog's placement after each Open and the rect expected when nothing sizes it; its corners
// 100 and 500 by 100 and 400 are also the bases the hit cases measure their offsets from.
constexpr RECT kDialogRect{100, 100, 500, 400};  // 400 x 300

// WindowTest::SetUp gives every test a fresh window manager and re-registers the pop-up template,
// so nothing carries over between tests.
class StandardDialogTest : public WindowTest {
 protected:
  // A parent (owner) recording what it gets, and the dialog over it.
  void Open(int sizingMode = 1, bool dragParent = true) {
    // Each call makes a new recording parent, so a loop that calls Open repeatedly never shares a
    // parent or its messages between cases.
    m_parent = Recorder::Make({0, 0, 800, 600});
    m_parentWnd = CWnd::FromHandle(m_parent);
    m_dialog = std::make_unique<CStandardDialog>(kPopupTemplate, m_parentWnd);
    // The mode and the drag flag are assigned before Create, so the window is created with them
    // already set.
    m_dialog->m_nSizingMode = sizingMode;
    m_dialog->m_bDragParent = dragParent;
    ASSERT_TRUE(m_dialog->Create(kPopupTemplate, m_parentWnd));
    m_dialog->MoveWindow(kDialogRect.left, kDialogRect.top, 400, 300);
    m_dialog->ShowWindow(SW_SHOW);
    // Clearing the log here drops everything creation, moving and showing produced, so the tests
    // count only what their own actions cause.
    Recorder::Log().clear();
  }
  void TearDown() override {
    // Resetting the dialog first destroys it before the base class resets the window manager it
    // was created in.
    m_dialog.reset();
    WindowTest::TearDown();
  }
  // The hit test is sent straight to the dialog with screen coordinates, so no pointer input or
  // other window is involved.
  LRESULT HitTest(int x, int y) { return m_dialog->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)); }
  // One press, one move and one release, then a pump, so the queued input is dispatched before the
  // caller reads the window rect.
  void Drag(POINT from, POINT to) {
    InjectMouseDown(from);
    InjectMouseMove(to);
    InjectMouseUp(to);
    PumpMessages();
  }

  HWND m_parent = nullptr;
  CWnd* m_parentWnd = nullptr;
  std::unique_ptr<CStandardDialog> m_dialog;
};

TEST_F(StandardDialogTest, StartsWithTheDocumentedMembers) {
  // Never created as a window: these are the values the constructor alone leaves.
  CStandardDialog dialog(kPopupTemplate, nullptr);
  EXPECT_EQ(dialog.m_crKey, RGB(92, 92, 92));
  EXPECT_TRUE(dialog.m_bDragParent);
  EXPECT_EQ(dialog.m_nSizingMode, 1);
  EXPECT_EQ(dialog.m_brBack.GetSafeHandle(), nullptr);
  EXPECT_STREQ(dialog.GetRuntimeClass()->m_lpszClassName, "CStandardDialog");
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
}

TEST_F(StandardDialogTest, BecomesLayeredWithItsKeyColour) {
  Open();
  EXPECT_TRUE(m_dialog->GetExStyle() & WS_EX_LAYERED);
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(*m_dialog, &key, nullptr, &flags));
  EXPECT_EQ(key, RGB(92, 92, 92));
  EXPECT_EQ(flags, LWA_COLORKEY);
  LOGBRUSH brush;
  ASSERT_TRUE(m_dialog->m_brBack.GetLogBrush(&brush));
  EXPECT_EQ(brush.lbColor, RGB(92, 92, 92));
  // The dialog's own colour message answers with that brush; controls get the default.
  EXPECT_EQ(m_dialog->SendMessage(WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(m_dialog->m_hWnd)),
            reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_dialog->m_brBack)));
}

TEST_F(StandardDialogTest, KeyColouredPixelsShowWhatIsBeneath) {
  Open();
  PumpMessages();  // the first paint erases the background
  const platform::PixelBuffer& pixels = *platform::WindowPixels(*m_dialog);
  // Masking with 0x00FFFFFF drops the top byte, so only the colour is compared with the key
  // 0x5C5C5C, which is RGB(92, 92, 92).
  for (std::uint32_t pixel : pixels.pixels) ASSERT_EQ(pixel & 0x00FFFFFFu, 0x5C5C5Cu);
  EXPECT_EQ(WindowFromPoint({300, 250}), m_parent);  // the background passes the pointer on
  // One unit off the key in blue is an ordinary, opaque pixel.
  platform::WindowPixels(*m_dialog)->Row(150)[200] = 0xFF5C5C5Du;
  // Row 150, column 200 is screen point (300, 250) less the dialog's origin (100, 100), so the
  // changed pixel is the one under the probe.
  EXPECT_EQ(WindowFromPoint({300, 250}), m_dialog->m_hWnd);
}

struct HitCase {
  const char* name;
  // A negative offset counts back from the right or bottom edge: dx = -8 gives x = 500 - 8 = 492.
  int dx, dy;  // from the window's top-left corner; negative: from the right or bottom edge
  LRESULT zoned;
};

// Read together, the cases give corner squares 8 pixels deep and edge bands 3 pixels deep: (9, 2)
// is just past the corner in the top band, while (4, 150) is already client.
TEST_F(StandardDialogTest, SizingZonesOnlyOutsideModesOneToFour) {
  // L, T, R, B = 100, 100, 500, 400.
  const HitCase cases[] = {
      {"8 right, 8 below the corner", 8, 8, HTTOPLEFT},
      {"9 right, 2 below the top", 9, 2, HTTOP},
      {"2 right, middle of the height", 2, 150, HTLEFT},
      {"3 right, middle", 3, 150, HTLEFT},
      {"4 right, middle", 4, 150, HTCLIENT},
      {"top-right corner", -8, 8, HTTOPRIGHT},
      {"bottom-left corner", 8, -8, HTBOTTOMLEFT},
      {"bottom-right corner", -1, -1, HTBOTTOMRIGHT},
      {"right edge", -3, 150, HTRIGHT},
      {"bottom edge", 200, -3, HTBOTTOM},
      {"top edge, 3 below", 200, 3, HTTOP},
      {"middle", 200, 150, HTCLIENT},
  };
  // Modes 0, 5 and -1 lie outside 1 to 4 and must zone; 1 and 4 check both ends of the zoneless
  // range.
  for (int mode : {0, 5, -1, 1, 2, 3, 4}) {
    Open(mode);
    const bool zones = mode < 1 || mode > 4;
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ": " << c.name);
      const int x = c.dx >= 0 ? 100 + c.dx : 500 + c.dx;
      const int y = c.dy >= 0 ? 100 + c.dy : 400 + c.dy;
      EXPECT_EQ(HitTest(x, y), zones ? c.zoned : HTCLIENT);
    }
    // Resetting before the next Open destroys this mode's window, so each mode is tested on a
    // newly created dialog.
    m_dialog.reset();
  }
}

TEST_F(StandardDialogTest, MaximisedHasNoSizingZones) {
  Open(0);
  // Mode 0 would zone the top-left corner; maximising must remove that.
  m_dialog->ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(m_dialog->IsZoomed());
  RECT r = WindowRect(*m_dialog);
  EXPECT_EQ(HitTest(r.left + 1, r.top + 1), HTCLIENT);
}

TEST_F(StandardDialogTest, PressOnAZoneSizesTheWindow) {
  struct Case {
    int mode;
    POINT from, to;
    RECT expected;
  } cases[] = {
      {0, {101, 250}, {51, 250}, {50, 100, 500, 400}},      // left edge, 50 to the left
      {0, {499, 399}, {539, 419}, {100, 100, 540, 420}},    // bottom-right corner
      {0, {499, 399}, {-500, -500}, {100, 100, 300, 200}},  // never smaller than 200 x 100
      {1, {101, 250}, {51, 250}, kDialogRect},              // no zones: nothing sizes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Forwarding to the parent is off, so the press is handled by the dialog itself.
    Open(c.mode, false);
    Drag(c.from, c.to);
    EXPECT_EQ(WindowRect(*m_dialog), c.expected);
    m_dialog.reset();
  }
}

TEST_F(StandardDialogTest, SizeLimits) {
  Open();
  MINMAXINFO info{};
  // Preset to -7 to show the handler leaves the maximised position untouched.
  info.ptMaxPosition = {-7, -7};
  m_dialog->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The work area (1920 x 1040) maximised with an 8-pixel frame, less a 4-pixel frame twice.
  EXPECT_EQ(info.ptMaxSize.x, GetSystemMetrics(SM_CXMAXIMIZED) - 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(info.ptMaxSize.y, GetSystemMetrics(SM_CYMAXIMIZED) - 2 * GetSystemMetrics(SM_CYFRAME));
  EXPECT_EQ(info.ptMaxSize.x, 1928);
  EXPECT_EQ(info.ptMaxSize.y, 1048);
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 100);
  EXPECT_EQ(info.ptMaxPosition.x, -7);  // the rest as the system put it
}

TEST_F(StandardDialogTest, PressesGoToTheParentUnlessTurnedOffOrMaximised) {
  struct Case {
    const char* name;
    bool dragParent, maximise;
    bool forwarded;
  } cases[] = {
      {"default", true, false, true},
      {"turned off", false, false, false},
      {"maximised", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Mode 1 has no sizing zones, so the press at (30, 40) is an ordinary client press.
    Open(1, c.dragParent);
    if (c.maximise) m_dialog->ShowWindow(SW_MAXIMIZE);
    const RECT client = ClientScreenRect(*m_dialog);
    InjectMouseDown({client.left + 30, client.top + 40});
    InjectMouseUp({client.left + 30, client.top + 40});
    PumpMessages();
    const auto presses = Recorder::Of(m_parent, WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), c.forwarded ? 1u : 0u);
    if (c.forwarded) {
      EXPECT_EQ(presses[0].wParam, MK_LBUTTON);
      EXPECT_EQ(presses[0].lParam, MAKELPARAM(30, 40));  // the dialog's client coordinates
    }
    m_dialog.reset();
  }
}

TEST_F(StandardDialogTest, OkAndCancelCloseTheParentFirst) {
  struct Case {
    const char* name;
    void (*act)(CStandardDialog&);
  } cases[] = {
      {"OK", [](CStandardDialog& d) { d.SendMessage(WM_COMMAND, IDOK); }},
      {"Cancel", [](CStandardDialog& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }},
      {"Esc",
       [](CStandardDialog& d) {
         // Escape comes through keyboard input, which goes to the focused window, so the dialog
         // takes focus first.
         d.SetFocus();
         InjectKey(VK_ESCAPE);
         PumpMessages();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.act(*m_dialog);
    // Recorder answers WM_CLOSE with 0 without destroying, so the parent survives and exactly one
    // close can be counted.
    EXPECT_EQ(Recorder::Of(m_parent, WM_CLOSE).size(), 1u);
    EXPECT_TRUE(platform::DialogEnded(*m_dialog));
    m_dialog.reset();
  }
}

TEST_F(StandardDialogTest, WithoutAParentNothingElseIsClosedOrPressed) {
  CStandardDialog dialog(kPopupTemplate, nullptr);
  ASSERT_TRUE(dialog.Create(kPopupTemplate, nullptr));
  dialog.MoveWindow(100, 100, 400, 300);
  dialog.ShowWindow(SW_SHOW);
  // (150, 150) lies inside the dialog at (100, 100) to (500, 400).
  InjectMouseDown({150, 150});
  InjectMouseUp({150, 150});
  PumpMessages();
  dialog.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_TRUE(platform::DialogEnded(dialog));
  // No Recorder window exists in this test, so an empty log means no window of that class was made
  // or messaged.
  EXPECT_TRUE(Recorder::Log().empty());
}

}  // namespace
}  // namespace kavro::skin::testing
