// The framework's window contexts: a dialog painted through default
// processing without anyone installing paint hooks, CPaintDC at the client
// offset, CWindowDC over the non-client area, CClientDC outside painting.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"
#include "platform/res/templates.h"

using namespace kavro::platform;

namespace {

// The grey a CKeyDialog erases with; the tests compare it and the other colours through Opaque,
// never as raw COLORREF values.
constexpr COLORREF kKey = RGB(92, 92, 92);
constexpr COLORREF kPaint = RGB(220, 30, 40);
constexpr COLORREF kFrame = RGB(20, 30, 140);
constexpr UINT kPopupTemplate = 9401;
constexpr UINT kCaptionTemplate = 9402;

// Repacks a COLORREF, which keeps red in its low byte, into the 0xAARRGGBB form the window pixel
// buffers hold, with alpha forced to 0xFF; RGB(220, 30, 40) becomes 0xFFDC1E28.
constexpr std::uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Gives where the client area starts inside the window rectangle: the screen position of client
// (0, 0) minus the window's top-left corner, so rows above the client area, such as a caption,
// make y positive. PixelAt takes coordinates on this same window-relative grid.
POINT ClientOffset(HWND h) {
  RECT w{};
  GetWindowRect(h, &w);
  POINT p{0, 0};
  ClientToScreen(h, &p);
  return {p.x - w.left, p.y - w.top};
}

std::uint32_t PixelAt(HWND h, int x, int y) { return WindowPixels(h)->At(x, y); }

// A dialog that erases in the key colour, as the launcher's control dialog does.
class CKeyDialog : public CDialog {
 public:
  explicit CKeyDialog(UINT id) : CDialog(id) { m_brush.CreateSolidBrush(kKey); }

 protected:
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Only the dialog's own background gets the key brush; every other colour request keeps the
    // base class's answer.
    if (nCtlColor == CTLCOLOR_DLG) return m_brush;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  }
  CBrush m_brush;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A window that paints its client area in WM_PAINT and its frame in WM_NCPAINT.
class CPaintingWnd : public CWnd {
 public:
  RECT m_rcPaint{};
  bool m_paintFrame = false;

 protected:
  // Stores the paint rectangle so the test can check that the whole client area was invalid, then
  // fills a 3 x 3 dot at client (0, 0), which must land at ClientOffset in the window's pixels.
  void OnPaint() {
    CPaintDC dc(this);
    m_rcPaint = dc.m_ps.rcPaint;
    CBrush brush(kPaint);
    RECT dot{0, 0, 3, 3};
    dc.FillRect(&dot, &brush);
  }
  // The oversized rectangle covers any window size. The window context starts at the window's
  // corner, so the fill reaches the caption and, as the probes show, the client area as well.
  void OnNcPaint() {
    if (!m_paintFrame) return;
    CWindowDC dc(this);
    CBrush brush(kFrame);
    RECT all{0, 0, 10000, 10000};
    dc.FillRect(&all, &brush);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
ON_WM_PAINT()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

class WindowContexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowManager();
    kavro::res::DialogTemplate popup;
    popup.style = WS_POPUP | DS_SETFONT;
    popup.cx = 100;
    popup.cy = 60;
    popup.font_face = u"MS Shell Dlg";
    popup.point_size = 9;
    kavro::res::RegisterDialogTemplate(kPopupTemplate, popup);
    // The captioned template copies the popup one, so the two differ only in style and caption
    // text.
    kavro::res::DialogTemplate caption = popup;
    caption.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    caption.caption = u"dialog";
    kavro::res::RegisterDialogTemplate(kCaptionTemplate, caption);
  }
  void TearDown() override { ResetWindowManager(); }
};

TEST_F(WindowContexts, KeyColourDialogIsErasedWithoutAnInstallerCall) {
  struct Case {
    const char* name;
    UINT tmpl;
  };
  for (const Case& c : {Case{"borderless", kPopupTemplate}, Case{"captioned", kCaptionTemplate}}) {
    SCOPED_TRACE(c.name);
    ResetWindowManager();
    // With no paint hooks installed, the key colour can only come from default erase processing,
    // using the brush that OnCtlColor returns.
    ASSERT_FALSE(HasPaintHooks());
    CKeyDialog dialog(c.tmpl);
    ASSERT_TRUE(dialog.Create(c.tmpl));
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();

    RECT client{};
    dialog.GetClientRect(&client);
    const POINT offset = ClientOffset(dialog.m_hWnd);
    EXPECT_EQ(PixelAt(dialog.m_hWnd, offset.x, offset.y), Opaque(kKey));
    EXPECT_EQ(PixelAt(dialog.m_hWnd, offset.x + client.right - 1, offset.y + client.bottom - 1), Opaque(kKey));
    // Rows above the client area exist only when the offset is positive, as with the caption; they
    // must be left unpainted, at 0.
    if (offset.y > 0) {
      EXPECT_EQ(PixelAt(dialog.m_hWnd, offset.x, offset.y - 1), 0u) << "the caption is not erased";
    }
    dialog.DestroyWindow();
  }
}

TEST_F(WindowContexts, PaintAndFrameContextsLandWhereTheyBelong) {
  CPaintingWnd wnd;
  wnd.m_paintFrame = true;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr));
  wnd.UpdateWindow();
  const POINT offset = ClientOffset(wnd.m_hWnd);
  // A caption taller than 20 rows keeps the caption probe outside the client area.
  ASSERT_GT(offset.y, 20);

  RECT client{};
  wnd.GetClientRect(&client);
  EXPECT_EQ(wnd.m_rcPaint, client) << "the whole client area was invalid";
  struct Probe {
    const char* name;
    POINT at;
    COLORREF expected;
  };
  const Probe probes[] = {
      {"window corner: frame", {0, 0}, kFrame},
      {"caption: frame", {offset.x, offset.y - 1}, kFrame},
      {"client origin: paint", {offset.x, offset.y}, kPaint},
      {"inside the dot", {offset.x + 2, offset.y + 2}, kPaint},
      {"client beyond the dot: frame's fill left as it was", {offset.x + 3, offset.y}, kFrame},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(PixelAt(wnd.m_hWnd, p.at.x, p.at.y), Opaque(p.expected));
  }
  wnd.DestroyWindow();
}

TEST_F(WindowContexts, ClientContextDrawsOutsidePaintingAndGivesItsContextBack) {
  CPaintingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 120, 90, nullptr, nullptr));
  HDC hdc = nullptr;
  {
    CClientDC dc(&wnd);
    hdc = dc.GetSafeHdc();
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(WindowFromDC(hdc), wnd.m_hWnd);
    CBrush brush(kKey);
    // Right and bottom are exclusive, so this fills columns 5 and 6 of rows 6 and 7, and client
    // (7, 6) stays at 0.
    RECT r{5, 6, 7, 8};
    dc.FillRect(&r, &brush);
  }
  // WindowFromDC mapped the handle to the window while the object lived; once the block ends, the
  // handle maps to nothing.
  EXPECT_EQ(WindowFromDC(hdc), nullptr) << "released with the object";
  const POINT offset = ClientOffset(wnd.m_hWnd);
  EXPECT_EQ(PixelAt(wnd.m_hWnd, offset.x + 5, offset.y + 6), Opaque(kKey));
  EXPECT_EQ(PixelAt(wnd.m_hWnd, offset.x + 7, offset.y + 6), 0u);

  CClientDC screen(nullptr);
  EXPECT_NE(screen.GetSafeHdc(), nullptr) << "a screen-compatible context";
  wnd.DestroyWindow();
}

}  // namespace
