// Two windows that move as one: a background dialog and an owned, colour-
// keyed companion kept over its client area. Presses on the companion's
// key-coloured pixels fall through to the background, whose press starts the
// system's move loop; every move carries the companion along, and the
// companion leaves and returns with its minimised owner.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"

using namespace kavro::platform;

namespace {

constexpr COLORREF kKey = RGB(92, 92, 92);
constexpr std::uint32_t kKeyPixel = 0xFF5C5C5C;

class CCompanion : public CDialog {
 public:
  explicit CCompanion(CWnd* parent) : CDialog(102, parent) {}
  int m_presses = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_hWnd, kKey, 0, LWA_COLORKEY);
    return TRUE;
  }
  void OnLButtonDown(UINT, CPoint) { ++m_presses; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCompanion, CDialog)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CBackground : public CDialog {
 public:
  CBackground() : CDialog(1007) {}
  ~CBackground() override { delete m_pCompanion; }
  CCompanion* m_pCompanion = nullptr;

 protected:
  int OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    m_pCompanion = new CCompanion(this);
    m_pCompanion->Create(102, this);
    m_pCompanion->ShowWindow(SW_SHOW);
    ModifyStyle(WS_CAPTION, WS_POPUP);
    MoveWindow(100, 50, 400, 300);
    return 0;
  }
  void OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    m_pCompanion->MoveWindow(&client);
    m_pCompanion->ShowWindow(SW_SHOW);
  }
  void OnLButtonDown(UINT flags, CPoint p) {
    SendMessage(WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
    CDialog::OnLButtonDown(flags, p);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBackground, CDialog)
ON_WM_CREATE()
ON_WM_MOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class WindowPair : public ::testing::Test {
 protected:
  void SetUp() override { ResetWindowManager(); }
  void TearDown() override { ResetWindowManager(); }

  // The companion's picture: the key colour everywhere but a 20 x 20 patch
  // of opaque red at (10, 10) of its client area.
  static void Paint(CCompanion* companion) {
    PixelBuffer* px = WindowPixels(companion->m_hWnd);
    std::fill(px->pixels.begin(), px->pixels.end(), kKeyPixel);
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) px->Row(y)[x] = 0xFFFF0000;
  }
  static CRect Rect(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return r;
  }
};

TEST_F(WindowPair, PressesOnKeyPixelsMoveBothWindowsAndOpaquePixelsStayWithTheCompanion) {
  CBackground background;
  int step = 0;
  SetIdleHandler([&] {
    CCompanion* companion = background.m_pCompanion;
    switch (step++) {
      case 0:
        EXPECT_EQ(Rect(companion), CRect(100, 50, 500, 350));
        Paint(companion);
        EXPECT_EQ(WindowFromPoint({115, 65}), companion->m_hWnd);
        EXPECT_EQ(WindowFromPoint({300, 200}), background.m_hWnd);
        InjectClick({115, 65});       // opaque: the companion's own press
        InjectMouseDown({300, 200});  // key colour: the background's, which drags both
        InjectMouseMove({310, 230});
        InjectMouseUp({340, 260});
        return true;
      case 1:
        EXPECT_EQ(companion->m_presses, 1);
        EXPECT_EQ(Rect(&background), CRect(140, 110, 540, 410));
        EXPECT_EQ(Rect(companion), CRect(140, 110, 540, 410));
        background.EndDialog(IDOK);
        return true;
      default:
        return false;
    }
  });
  EXPECT_EQ(background.DoModal(), IDOK);
  EXPECT_EQ(step, 2);
}

TEST_F(WindowPair, TheCompanionLeavesAndReturnsWithItsMinimisedOwner) {
  CBackground background;
  int step = 0;
  SetIdleHandler([&] {
    CCompanion* companion = background.m_pCompanion;
    switch (step++) {
      case 0:
        background.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        EXPECT_TRUE(background.IsIconic());
        EXPECT_FALSE(companion->IsWindowVisible());
        background.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        EXPECT_TRUE(companion->IsWindowVisible());
        EXPECT_EQ(Rect(companion), CRect(100, 50, 500, 350));
        EXPECT_EQ(TopLevelWindowsInZOrder().front(), companion->m_hWnd) << "owned windows stay above";
        companion->SendMessage(WM_CLOSE);  // the companion's cancel ...
        background.SendMessage(WM_CLOSE);  // ... and the background's
        return true;
      default:
        return false;
    }
  });
  EXPECT_EQ(background.DoModal(), IDCANCEL);
}

}  // namespace
