// The wrappers FromHandle makes for handles nobody owns: a handler keeps the
// ones it holds for as long as it runs, nested loops included, and the
// thread lets them go once it is idle with no handler running.
#include <gtest/gtest.h>

#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"

namespace {

using kavro::platform::RunModalLoop;
using kavro::platform::SetIdleHandler;

// On WM_USER: takes wrappers of a context and of a menu, waits in a nested
// loop (as a message box would), and then uses them again.
class CHoldingWnd : public CWnd {
 public:
  HDC m_hdc = nullptr;
  HMENU m_menu = nullptr;
  bool m_heldThroughTheLoop = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_USER) return CWnd::WindowProc(message, wParam, lParam);
    CDC* dc = CDC::FromHandle(m_hdc);
    CMenu* menu = CMenu::FromHandle(m_menu);
    CGdiObject* brush = CGdiObject::FromHandle(::GetStockObject(WHITE_BRUSH));
    bool idled = false;
    const auto previous = SetIdleHandler([&] {
      idled = true;
      return true;
    });
    RunModalLoop([&] { return idled; });
    SetIdleHandler(previous);
    m_heldThroughTheLoop = dc->GetSafeHdc() == m_hdc && menu->GetSafeHmenu() == m_menu &&
                           brush->m_hObject == ::GetStockObject(WHITE_BRUSH);
    return 0;
  }
};

TEST(TemporaryWrappers, AHandlerKeepsThemThroughANestedLoopAndTheirHandlesOutliveThem) {
  CHoldingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  wnd.m_hdc = memory.GetSafeHdc();
  wnd.m_menu = popup.GetSafeHmenu();

  // Owned handles come back as their owners, never as wrappers that go.
  EXPECT_EQ(CDC::FromHandle(memory.GetSafeHdc()), &memory);

  // Handled from the outermost loop, which then goes idle with no handler
  // running: the wrappers go, the handles stay.
  wnd.PostMessage(WM_USER);
  int idles = 0;
  const auto previous = SetIdleHandler([&] { return ++idles < 3; });
  RunModalLoop([&] { return idles >= 2; });
  SetIdleHandler(previous);
  EXPECT_TRUE(wnd.m_heldThroughTheLoop);
  EXPECT_EQ(::GetObjectType(::GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
  EXPECT_TRUE(::IsMenu(popup.GetSafeHmenu()));
  wnd.DestroyWindow();
}

}  // namespace
