// The presenter in process on a display: native child widgets embedded over
// their child window, keys typed into them offered to the pre-translation
// chain first, and the mirror following the window manager.
// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"

namespace {

using namespace kavro;

// Runs the real message loop until `done` or the time is up.
bool RunUntil(const std::function<bool()>& done, std::uint64_t timeout_ms = 3000) {
  const std::uint64_t deadline = platform::ClockMs() + timeout_ms;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  platform::RunModalLoop([&] { return done() || platform::ClockMs() > deadline; });
  KillTimer(nullptr, timer);
  return done();
}

class PresenterDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetWindowManager();
    ASSERT_TRUE(gtk::Initialize(nullptr, nullptr)) << "needs a display";
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"PresenterDisplay";
    RegisterClassExW(&wc);
    top_ = CreateWindowExW(0, u"PresenterDisplay", u"Host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    child_ = CreateWindowExW(0, u"PresenterDisplay", u"", WS_CHILD | WS_VISIBLE, 20, 30, 200, 40, top_, nullptr,
                             nullptr, nullptr);
    entry_ = g_object_ref_sink(gtk_entry_new());
    gtk_widget_show(entry_);
  }

  void TearDown() override {
    platform::SetMessageFilter(nullptr);
    gtk::Shutdown();
    platform::ResetWindowManager();
    g_object_unref(entry_);
  }

  bool Placed(int x, int y, int width, int height) {
    return RunUntil([&] {
      GtkAllocation a;
      gtk_widget_get_allocation(entry_, &a);
      return gtk_widget_get_mapped(entry_) && a.x == x && a.y == y && a.width == width && a.height == height;
    });
  }

  // A key press and release as the display delivers them to the window.
  void Type(guint keyval) {
    GtkWidget* window = gtk_widget_get_toplevel(entry_);
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(gdk_window));
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &n) && n > 0);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gdk_window)));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* e = gdk_event_new(type);
      e->key.window = GDK_WINDOW(g_object_ref(gdk_window));
      e->key.send_event = TRUE;
      e->key.time = GDK_CURRENT_TIME;
      e->key.keyval = keyval;
      e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      e->key.group = static_cast<guint8>(keys[0].group);
      gdk_event_set_device(e, keyboard);
      gtk_main_do_event(e);
      gdk_event_free(e);
    }
    g_free(keys);
  }

  HWND top_ = nullptr;
  HWND child_ = nullptr;
  GtkWidget* entry_ = nullptr;
};

TEST_F(PresenterDisplay, NativeWidgetFollowsItsChildWindow) {
  ASSERT_TRUE(gtk::AttachNativeChild(child_, entry_));
  EXPECT_TRUE(Placed(20, 30, 200, 40)) << "at the child's client rectangle";
  MoveWindow(child_, 50, 60, 180, 44, TRUE);
  EXPECT_TRUE(Placed(50, 60, 180, 44)) << "moved and sized with the child";
  ShowWindow(child_, SW_HIDE);
  EXPECT_TRUE(RunUntil([&] { return !gtk_widget_get_visible(entry_); })) << "hidden with the child";
  ShowWindow(child_, SW_SHOW);
  EXPECT_TRUE(RunUntil([&] { return gtk_widget_get_visible(entry_) != FALSE; })) << "shown with the child";
  DestroyWindow(child_);
  EXPECT_EQ(gtk_widget_get_parent(entry_), nullptr) << "gone with the child";
}

TEST_F(PresenterDisplay, KeysReachTheWidgetOnlyWhenPreTranslationLeavesThem) {
  std::vector<MSG> offered;
  platform::SetMessageFilter([&](MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
    if (msg.message == WM_KEYDOWN) offered.push_back(msg);
    return msg.wParam == 'X';  // a handler that takes X, down and up
  });
  ASSERT_TRUE(gtk::AttachNativeChild(child_, entry_));
  SetFocus(child_);
  ASSERT_TRUE(RunUntil([&] { return gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(entry_))) == entry_; }))
      << "the window manager's focus on the child puts GTK's on the widget";

  for (guint keyval : {GDK_KEY_a, GDK_KEY_x, GDK_KEY_b}) Type(keyval);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry_)), "ab");
  ASSERT_EQ(offered.size(), 3u);
  const WPARAM expected[] = {'A', 'X', 'B'};
  for (std::size_t i = 0; i < offered.size(); ++i) {
    EXPECT_EQ(offered[i].hwnd, child_);
    EXPECT_EQ(offered[i].wParam, expected[i]);
  }
}

TEST_F(PresenterDisplay, FocusOnTheWidgetBecomesTheWindowManagersFocus) {
  HWND other = CreateWindowExW(0, u"PresenterDisplay", u"", WS_CHILD | WS_VISIBLE, 20, 100, 50, 20, top_, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(gtk::AttachNativeChild(child_, entry_));
  SetFocus(other);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(entry_) != FALSE; }));
  gtk_widget_grab_focus(entry_);
  EXPECT_TRUE(RunUntil([&] { return GetFocus() == child_; }));
  SetFocus(other);
  EXPECT_TRUE(RunUntil([&] { return gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(entry_))) == nullptr; }))
      << "focus moved away from the widget in the window manager";
}

}  // namespace
