// The presenter in process on a display: native child widgets embedded over
// their child window, keys typed into them offered to the pre-translation
// chain first, the mirror following the window manager's show states, and
// the notification-area icon.
// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gtk/presenter.h"
#include "platform/gtk/presenter_state.h"
#include "platform/shell/notify_icon.h"
#include "support/run_loop_until.h"

namespace {

using namespace kavro;

// Runs the real message loop until `done` or the time is up.
bool RunUntil(const std::function<bool()>& done, std::uint64_t timeout_ms = 3000) {
  // Turns the millisecond count into a duration for the shared helper; the result tells whether
  // done became true in time.
  return test::RunLoopUntil(done, std::chrono::milliseconds(timeout_ms));
}

// Each test starts from a reset window manager on an initialised GTK display, with a visible popup
// host, a visible child inside it and an entry widget not yet attached to anything.
class PresenterDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetWindowManager();
    // Without a display this fatal failure ends SetUp, and gtest then runs no test body.
    ASSERT_TRUE(gtk::Initialize(nullptr, nullptr)) << "needs a display";
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"PresenterDisplay";
    RegisterClassExW(&wc);
    // The host is 400 by 300 at (100, 100) and the child 200 by 40 at (20, 30) in it; the
    // placement tests depend on these numbers.
    top_ = CreateWindowExW(0, u"PresenterDisplay", u"Host", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    child_ = CreateWindowExW(0, u"PresenterDisplay", u"", WS_CHILD | WS_VISIBLE, 20, 30, 200, 40, top_, nullptr,
                             nullptr, nullptr);
    // Sinking the floating reference makes the fixture own the entry, so it stays valid after the
    // presenter unparents it when its child window goes. TearDown drops this reference.
    entry_ = g_object_ref_sink(gtk_entry_new());
    gtk_widget_show(entry_);
  }

  void TearDown() override {
    // Tests install filters that capture their locals by reference, so the filter is cleared
    // before anything else can deliver a message to it.
    platform::SetMessageFilter(nullptr);
    gtk::Shutdown();
    platform::ResetWindowManager();
    g_object_unref(entry_);
  }

  // Runs the loop until the entry is mapped and its allocation equals the given rectangle exactly,
  // returning false if that never happens within the default three seconds.
  bool Placed(int x, int y, int width, int height) {
    return RunUntil([&] {
      GtkAllocation a;
      gtk_widget_get_allocation(entry_, &a);
      return gtk_widget_get_mapped(entry_) && a.x == x && a.y == y && a.width == width && a.height == height;
    });
  }

  // A key press and release as the display delivers them to the window.
  void Type(guint keyval) {
    // The events go to the entry's toplevel GDK window, the way the display delivers them, so GTK
    // routes them to whichever widget has focus there.
    GtkWidget* window = gtk_widget_get_toplevel(entry_);
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(gdk_window));
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    // The keymap supplies the hardware keycode and group for the keyval, and the test fails if no
    // key on the keyboard produces it.
    ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &n) && n > 0);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gdk_window)));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* e = gdk_event_new(type);
      // Freeing the event drops a reference to its window, so each event takes one of its own.
      e->key.window = GDK_WINDOW(g_object_ref(gdk_window));
      e->key.send_event = TRUE;
      e->key.time = GDK_CURRENT_TIME;
      e->key.keyval = keyval;
      e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      e->key.group = static_cast<guint8>(keys[0].group);
      gdk_event_set_device(e, keyboard);
      // The event is handled at once, so by the time Type returns both press and release have been
      // through the presenter's handling.
      gtk_main_do_event(e);
      gdk_event_free(e);
    }
    g_free(keys);
  }

  HWND top_ = nullptr;
  HWND child_ = nullptr;
  GtkWidget* entry_ = nullptr;
};

// The entry must follow the child: first to (20, 30) at 200 by 40, then after MoveWindow to (50,
// 60) at 180 by 44. The last check runs without the loop, so the entry must be unparented inside
// DestroyWindow itself.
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

// Only a window with WS_EX_LAYERED gets the screen's RGBA visual; top_ was made without the style
// and must get the system visual.
TEST_F(PresenterDisplay, OnlyLayeredWindowsGoOnTheDisplayWithAnAlphaChannel) {
  GdkScreen* screen = gdk_screen_get_default();
  GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
  if (!rgba) GTEST_SKIP() << "the display has no visual with an alpha channel";
  HWND layered = CreateWindowExW(WS_EX_LAYERED, u"PresenterDisplay", u"Layered", WS_POPUP | WS_VISIBLE, 600, 100, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
  const auto visual_of = [](HWND hwnd) -> GdkVisual* {
    // Mirror gives null for a window with no GTK toplevel, which both helpers take as no visual
    // and not mapped.
    const gtk::TopLevelWindow* mirror = gtk::detail::Current()->Mirror(hwnd);
    return mirror ? gtk_widget_get_visual(GTK_WIDGET(mirror->window())) : nullptr;
  };
  const auto mapped = [](HWND hwnd) {
    const gtk::TopLevelWindow* mirror = gtk::detail::Current()->Mirror(hwnd);
    return mirror && gtk_widget_get_mapped(GTK_WIDGET(mirror->window()));
  };
  ASSERT_TRUE(RunUntil([&] { return mapped(top_) && mapped(layered); }));
  EXPECT_EQ(visual_of(layered), rgba);
  EXPECT_EQ(visual_of(top_), gdk_screen_get_system_visual(screen)) << "an opaque window";

  // A window whose layering changed while it was off the display is made
  // again with the visual it needs, and shows as before.
  for (HWND hwnd : {top_, layered}) ShowWindow(hwnd, SW_HIDE);
  // Both mirrors must be unmapped before the styles are swapped, so the swap happens while neither
  // window is on the display. SW_SHOWNA then shows them again without activating them.
  ASSERT_TRUE(RunUntil([&] { return !mapped(top_) && !mapped(layered); }));
  SetWindowLongW(layered, GWL_EXSTYLE, 0);
  SetWindowLongW(top_, GWL_EXSTYLE, WS_EX_LAYERED);
  for (HWND hwnd : {top_, layered}) ShowWindow(hwnd, SW_SHOWNA);
  ASSERT_TRUE(RunUntil([&] { return mapped(top_) && mapped(layered); }));
  EXPECT_EQ(visual_of(top_), rgba);
  EXPECT_EQ(visual_of(layered), gdk_screen_get_system_visual(screen));

  // So is one whose layering changes while it is on the display.
  SetWindowLongW(layered, GWL_EXSTYLE, WS_EX_LAYERED);
  // Here the style changes while the window is mapped, and the test waits until the mirror has the
  // RGBA visual and is mapped again.
  ASSERT_TRUE(RunUntil([&] { return visual_of(layered) == rgba && mapped(layered); }));
  DestroyWindow(layered);
}

// Work queued with AfterFirstFrame for a window waits until the mirror of its root has drawn, and
// is dropped if the window is destroyed first.
TEST_F(PresenterDisplay, WorkAfterTheFirstFrameWaitsForItAndIsDroppedWithItsWindow) {
  // Made without WS_VISIBLE, this root has not drawn, so work for its visible child has to wait.
  HWND hidden = CreateWindowExW(0, u"PresenterDisplay", u"Later", WS_POPUP, 600, 100, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  HWND hidden_child = CreateWindowExW(0, u"PresenterDisplay", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, hidden,
                                      nullptr, nullptr, nullptr);
  // The doomed child sits in the visible host but is destroyed before the loop runs.
  HWND doomed = CreateWindowExW(0, u"PresenterDisplay", u"", WS_CHILD | WS_VISIBLE, 20, 100, 50, 20, top_, nullptr,
                                nullptr, nullptr);
  // What each piece of work saw when it ran: whether its window had drawn.
  std::vector<std::pair<HWND, bool>> ran;
  // note makes a callback that records its window and whether the mirror of that window's root had
  // drawn when it ran. ran is captured by reference, so it must outlive every queued callback.
  const auto note = [&](HWND hwnd) {
    return [&ran, hwnd] {
      const gtk::TopLevelWindow* top = gtk::detail::Current()->Mirror(GetAncestor(hwnd, GA_ROOT));
      ran.emplace_back(hwnd, top && top->drawn());
    };
  };
  for (HWND hwnd : {child_, hidden_child, doomed}) ASSERT_TRUE(gtk::AfterFirstFrame(hwnd, note(hwnd)));
  EXPECT_TRUE(ran.empty()) << "never run from inside the call";
  DestroyWindow(doomed);

  ASSERT_TRUE(RunUntil([&] { return !ran.empty(); }));
  // At this point only child_'s work has run: doomed's went with its window and hidden_child's is
  // still waiting.
  EXPECT_EQ(ran, (std::vector<std::pair<HWND, bool>>{{child_, true}}));
  // This wait is expected to run out after 300 ms, so a false result is the pass.
  EXPECT_FALSE(RunUntil([&] { return ran.size() > 1; }, 300)) << "a hidden window has shown no frame";
  ShowWindow(hidden, SW_SHOWNA);
  ASSERT_TRUE(RunUntil([&] { return ran.size() > 1; }));
  EXPECT_EQ(ran.back(), std::make_pair(hidden_child, true));

  // Once the frame is out, new work runs soon, still not from inside the call.
  ASSERT_TRUE(gtk::AfterFirstFrame(child_, note(child_)));
  // The size is still two right after the call, so the new work was queued rather than run inline,
  // even though its frame has drawn.
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_TRUE(RunUntil([&] { return ran.size() == 3; }));
  // The destroyed window is doomed; this 300 ms wait also passes by running out.
  EXPECT_FALSE(RunUntil([&] { return ran.size() > 3; }, 300)) << "the destroyed window's work never runs";
  DestroyWindow(hidden);
}

// The filter records only key downs and claims both down and up of X, so the entry receives only a
// and b while all three downs are offered with the window manager's virtual keys.
TEST_F(PresenterDisplay, KeysReachTheWidgetOnlyWhenPreTranslationLeavesThem) {
  std::vector<MSG> offered;
  platform::SetMessageFilter([&](MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
    if (msg.message == WM_KEYDOWN) offered.push_back(msg);
    return msg.wParam == 'X';  // a handler that takes X, down and up
  });
  ASSERT_TRUE(gtk::AttachNativeChild(child_, entry_));
  // The window manager's focus must reach the entry's GTK toplevel before anything is typed, or
  // the events would go elsewhere.
  SetFocus(child_);
  ASSERT_TRUE(RunUntil([&] { return gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(entry_))) == entry_; }))
      << "the window manager's focus on the child puts GTK's on the widget";

  for (guint keyval : {GDK_KEY_a, GDK_KEY_x, GDK_KEY_b}) Type(keyval);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry_)), "ab");
  ASSERT_EQ(offered.size(), 3u);
  // Lower-case keyvals are offered as upper-case virtual keys, and each is addressed to the child
  // window, not to the host.
  const WPARAM expected[] = {'A', 'X', 'B'};
  for (std::size_t i = 0; i < offered.size(); ++i) {
    EXPECT_EQ(offered[i].hwnd, child_);
    EXPECT_EQ(offered[i].wParam, expected[i]);
  }
}

// Focus starts on a sibling, so grabbing GTK focus on the entry has to move the window manager's
// focus to child_. Moving it back to the sibling must then leave the entry's GTK toplevel with no
// focus widget.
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

namespace {

using kavro::gtk::detail::Current;

// at waits until the mirror is mapped with its GDK origin and size equal to r; the frame's
// rectangle is (200, 150) to (840, 630), that is 640 by 480 from (200, 150).
TEST_F(PresenterDisplay, MirrorFollowsMinimiseMaximiseAndRestore) {
  HWND frame = CreateWindowExW(0, u"PresenterDisplay", u"Game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
  kavro::gtk::TopLevelWindow* mirror = Current()->Mirror(frame);
  ASSERT_NE(mirror, nullptr);
  GtkWidget* window = GTK_WIDGET(mirror->window());
  auto at = [&](RECT r) {
    return RunUntil([&] {
      GdkWindow* w = gtk_widget_get_window(window);
      if (!w || !gtk_widget_get_mapped(window)) return false;
      int x = 0, y = 0;
      gdk_window_get_origin(w, &x, &y);
      return x == r.left && y == r.top && gdk_window_get_width(w) == r.right - r.left &&
             gdk_window_get_height(w) == r.bottom - r.top;
    });
  };
  EXPECT_TRUE(at({200, 150, 840, 630}));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Game");

  ShowWindow(frame, SW_MAXIMIZE);
  RECT maximised{};
  GetWindowRect(frame, &maximised);
  // A maximised frame reaches past the screen, so its left edge is negative.
  ASSERT_LT(maximised.left, 0) << "the frame hangs over the screen's edges";
  // The display window is the part on the screen, where window managers keep
  // windows; the frame beyond the edges is not shown.
  const kavro::platform::ScreenConfig& screen = kavro::platform::Screen();
  // The expected rectangle is the frame clamped to the screen. If the maximised left were -8,
  // on_screen.left would be 0 and the mirror's offset x would be -8 - 0 = -8.
  const RECT on_screen{std::max<LONG>(maximised.left, 0), std::max<LONG>(maximised.top, 0),
                       std::min<LONG>(maximised.right, screen.width), std::min<LONG>(maximised.bottom, screen.height)};
  EXPECT_TRUE(at(on_screen)) << "placed exactly, the overhang cut off";
  EXPECT_EQ(mirror->offset().x, maximised.left - on_screen.left);

  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_TRUE(RunUntil([&] { return !gtk_widget_get_mapped(window); })) << "a minimised window leaves the screen";
  ShowWindow(frame, SW_RESTORE);
  // The window was maximised before it was minimised, so restoring must bring back the clamped
  // maximised placement.
  EXPECT_TRUE(at(on_screen)) << "restored to where it was";
  DestroyWindow(frame);
}

// Adds a notification icon for (top_, 4) and checks the GTK status icon made for it: its tooltip,
// its pixels, and the callback messages that clicks on it post to the host.
TEST_F(PresenterDisplay, StatusIconShowsTheIconAndReportsClicks) {
  std::vector<MSG> received;
  platform::SetMessageFilter([&](MSG& msg) {
    // The filter only records the callback messages and returns false, so every message goes on as
    // usual.
    if (msg.message == WM_USER + 9) received.push_back(msg);
    return false;
  });
  // One colour fills the 16 by 16 buffer, so the pixbuf's first pixel alone shows whether the
  // icon's own pixels were used.
  platform::PixelBuffer red(16, 16, 0xFFFF0000u);
  HICON icon = kavro::gdi::CreateIconFromPixels(red);
  NOTIFYICONDATAW data;
  data.hWnd = top_;
  data.uID = 4;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_USER + 9;
  data.hIcon = icon;
  std::u16string tip = u"Kavro";
  std::copy(tip.begin(), tip.end(), data.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));

  // GtkStatusIcon is deprecated in GTK 3, so the deprecation warnings are silenced around its use.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStatusIcon* status = kavro::gtk::detail::StatusIconFor(top_, 4);
  ASSERT_NE(status, nullptr);
  gchar* text = gtk_status_icon_get_tooltip_text(status);
  EXPECT_STREQ(text, "Kavro");
  g_free(text);
  GdkPixbuf* pixbuf = gtk_status_icon_get_pixbuf(status);
  ASSERT_NE(pixbuf, nullptr);
  const guchar* p = gdk_pixbuf_read_pixels(pixbuf);
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{255, 0, 0})) << "the icon's own pixels";

  // Releases of buttons 1 and 3 are emitted straight on the icon's signal, and each must post one
  // callback message, so exactly two arrive and in that order.
  for (guint button : {1u, 3u}) {
    GdkEvent* e = gdk_event_new(GDK_BUTTON_RELEASE);
    e->button.button = button;
    gboolean handled = FALSE;
    g_signal_emit_by_name(status, "button-release-event", e, &handled);
    gdk_event_free(e);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[0].hwnd, top_);
  // wParam carries the uID given at NIM_ADD.
  EXPECT_EQ(received[0].wParam, 4u);
  EXPECT_EQ(received[0].lParam, 0x0202) << "left button up";
  EXPECT_EQ(received[1].lParam, 0x0205) << "right button up";

  // After NIM_DELETE the lookup for the same window and ID must find nothing.
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_EQ(kavro::gtk::detail::StatusIconFor(top_, 4), nullptr);
  kavro::shell::ResetNotifyIcons();
  DestroyIcon(icon);
}

}  // namespace
