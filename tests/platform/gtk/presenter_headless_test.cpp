// Without a display the presenter stays out of the way: the client falls
// back to the headless window manager, whose responders answer modal UI.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/message_box.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"

namespace {

TEST(PresenterWithoutDisplay, InitializeRefusesAndTheWindowManagerStaysHeadless) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  kavro::platform::ResetWindowManager();
  int argc = 1;
  char name[] = "test";
  char* args[] = {name, nullptr};
  char** argv = args;
  EXPECT_FALSE(kavro::gtk::Initialize(&argc, &argv));
  EXPECT_FALSE(kavro::gtk::IsInitialized());

  WNDCLASSEXW wc;
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = u"Headless";
  RegisterClassExW(&wc);
  HWND top =
      CreateWindowExW(0, u"Headless", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child =
      CreateWindowExW(0, u"Headless", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
  EXPECT_FALSE(kavro::gtk::AttachNativeChild(child, nullptr));
  kavro::gtk::DetachNativeChild(child);  // harmless

  kavro::platform::SetMessageBoxResponder([](const kavro::platform::MessageBoxRequest&) { return IDNO; });
  EXPECT_EQ(MessageBoxW(top, u"Quit?", u"Kavro", MB_YESNO), IDNO);
  kavro::gtk::Shutdown();  // nothing to take back
  kavro::platform::ResetWindowManager();
}

}  // namespace
