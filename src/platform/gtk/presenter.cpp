// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include "platform/gtk/presenter.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/app_identity.h"
#include "platform/core/window.h"
#include "platform/gtk/cursor_presenter.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {
namespace {

std::unique_ptr<Presenter>& Instance() {
  static std::unique_ptr<Presenter> presenter;
  return presenter;
}

bool IsTopLevel(HWND hwnd) { return IsWindow(hwnd) && !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD); }

// A window manager on the display shows minimised windows in its task bar and
// gives them back; without one (Xvfb) a minimised window is simply hidden.
bool DisplayHasTaskBar() {
  GdkScreen* screen = gdk_screen_get_default();
  return GDK_IS_X11_SCREEN(screen) &&
         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN"));
}

}  // namespace

Presenter* Current() { return Instance().get(); }

Presenter::Presenter() {
  // Shapes depend on whether a compositor blends the windows' alpha.
  composited_handler_ =
      g_signal_connect(gdk_screen_get_default(), "composited-changed", G_CALLBACK(+[](GdkScreen*, gpointer data) {
                         for (auto& [hwnd, mirror] : static_cast<Presenter*>(data)->windows_) mirror->MarkAllPixels();
                       }),
                       this);
}

Presenter::~Presenter() {
  g_signal_handler_disconnect(gdk_screen_get_default(), composited_handler_);
  if (after_first_frame_source_) g_source_remove(after_first_frame_source_);
  SuspendGrab(true);
  if (last_event_) gdk_event_free(last_event_);
  for (auto& [hwnd, native] : natives_) {
    if (GtkWidget* parent = gtk_widget_get_parent(native.widget))
      gtk_container_remove(GTK_CONTAINER(parent), native.widget);
    g_signal_handlers_disconnect_by_data(native.widget, &native);
    g_object_unref(native.widget);
  }
}

TopLevelWindow* Presenter::Mirror(HWND top_level) {
  auto it = windows_.find(top_level);
  return it == windows_.end() ? nullptr : it->second.get();
}

TopLevelWindow* Presenter::MirrorOf(GtkWidget* window) {
  for (auto& [hwnd, mirror] : windows_)
    if (GTK_WIDGET(mirror->window()) == window) return mirror.get();
  return nullptr;
}

NativeChild* Presenter::NativeHolding(GtkWidget* widget) {
  if (!widget) return nullptr;
  for (auto& [hwnd, native] : natives_)
    if (widget == native.widget || gtk_widget_is_ancestor(widget, native.widget)) return &native;
  return nullptr;
}

TopLevelWindow* Presenter::EnsureMirror(HWND top_level) {
  if (TopLevelWindow* existing = Mirror(top_level)) return existing;
  if (!IsTopLevel(top_level)) return nullptr;
  auto mirror = std::make_unique<TopLevelWindow>(top_level);
  TopLevelWindow* raw = mirror.get();
  windows_[top_level] = std::move(mirror);
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(top_level, GWL_EXSTYLE));
  const HWND owner = GetWindow(top_level, GW_OWNER);
  // An owner and its owned windows are one group for the desktop: the owned
  // ones stay above it, and those without an entry of their own are neither
  // in the task bar nor in the pager.
  if (TopLevelWindow* owner_mirror = owner ? EnsureMirror(owner) : nullptr)
    gtk_window_set_transient_for(raw->window(), owner_mirror->window());
  raw->SetTaskBarEntry(HasOwnTaskBarEntry(top_level));
  if (ex_style & WS_EX_TOOLWINDOW) gtk_window_set_type_hint(raw->window(), GDK_WINDOW_TYPE_HINT_UTILITY);
  ConnectWindowInput(*raw);
  ConnectDesktopChanges(*raw);
  raw->OnFirstDrawn([this] { ScheduleAfterFirstFrame(); });
  z_order_dirty_ = true;
  return raw;
}

void Presenter::MarkTopOf(HWND hwnd, const RECT& changed) {
  const HWND top = GetAncestor(hwnd, GA_ROOT);
  TopLevelWindow* mirror = EnsureMirror(top);
  if (!mirror) return;
  // A child's pixels are composed over its parents': the change is redrawn
  // where it lies in the top-level window.
  RECT r{}, t{};
  GetWindowRect(hwnd, &r);
  GetWindowRect(top, &t);
  const int dx = r.left - t.left, dy = r.top - t.top;
  mirror->MarkPixels({changed.left + dx, changed.top + dy, changed.right + dx, changed.bottom + dy});
}

void Presenter::OnWindowCreated(HWND hwnd) {
  if (IsTopLevel(hwnd)) EnsureMirror(hwnd);
}

void Presenter::OnWindowDestroyed(HWND hwnd) {
  after_first_frame_.erase(hwnd);
  if (natives_.count(hwnd)) Detach(hwnd);
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return;
  for (auto& [child, native] : natives_)
    if (native.host == it->second.get()) {
      if (GtkWidget* parent = gtk_widget_get_parent(native.widget))
        gtk_container_remove(GTK_CONTAINER(parent), native.widget);
      native.host = nullptr;
    }
  if (pressed_ == it->second.get()) pressed_ = nullptr;
  if (focused_active_ == hwnd) focused_active_ = nullptr;
  windows_.erase(it);
}

void Presenter::OnWindowRectChanged(HWND hwnd, const RECT&) {
  if (TopLevelWindow* mirror = Mirror(hwnd)) {
    mirror->MarkGeometry();
    mirror->MarkVisibility();  // minimising and restoring move the window
  } else if (TopLevelWindow* top = Mirror(GetAncestor(hwnd, GA_ROOT))) {
    top->MarkAllPixels();  // where the child was and where it is now
  }
}

void Presenter::OnWindowShown(HWND hwnd, bool) {
  if (IsTopLevel(hwnd)) {
    if (TopLevelWindow* mirror = EnsureMirror(hwnd)) mirror->MarkVisibility();
    z_order_dirty_ = true;
  } else if (TopLevelWindow* top = Mirror(GetAncestor(hwnd, GA_ROOT))) {
    top->MarkAllPixels();
  }
}

void Presenter::OnPixelsChanged(HWND hwnd, const RECT& changed) { MarkTopOf(hwnd, changed); }

void Presenter::OnLayeredChanged(HWND hwnd) {
  if (TopLevelWindow* mirror = EnsureMirror(GetAncestor(hwnd, GA_ROOT))) mirror->MarkAllPixels();
}

void Presenter::OnTextChanged(HWND hwnd) {
  if (TopLevelWindow* mirror = Mirror(hwnd)) mirror->MarkTitle();
}

std::uint64_t Presenter::NowMs() { return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000); }

bool Presenter::WaitForEvent(std::uint64_t next_due_ms) {
  touched_window_manager_ = false;
  Flush();
  const std::uint64_t now = NowMs();
  // Handlers that ran during the flush may have queued messages: the loop
  // must look at its queue before anything blocks.
  if (next_due_ms <= now || touched_window_manager_) {
    // Something is due already: let GTK have its turn without waiting.
    g_main_context_iteration(nullptr, FALSE);
    return true;
  }
  struct Wake {
    bool fired = false;
  } wake;
  guint timeout = 0;
  if (next_due_ms != std::numeric_limits<std::uint64_t>::max()) {
    const std::uint64_t delay = std::min<std::uint64_t>(next_due_ms - now, std::numeric_limits<guint>::max());
    timeout = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(delay),
        [](gpointer data) -> gboolean {
          static_cast<Wake*>(data)->fired = true;
          return G_SOURCE_REMOVE;
        },
        &wake, nullptr);
  }
  // Input, posted messages from GLib callbacks and the timeout all end this
  // one iteration; the loop then looks at its queue again.
  g_main_context_iteration(nullptr, TRUE);
  if (timeout && !wake.fired) g_source_remove(timeout);
  return true;
}

void Presenter::Flush() {
  for (HWND h : platform::TopLevelWindowsInZOrder()) EnsureMirror(h);
  for (auto& [hwnd, mirror] : windows_) {
    if (mirror->placed() || !IsWindowVisible(hwnd)) continue;
    mirror->MarkPlaced();
    PlaceBeforeFirstShow(hwnd);
  }
  // Only a minimised window needs to know whether it goes to a task bar, and
  // asking costs a round trip to the X server: Flush runs before every wait of
  // the message loop, dozens of times per page load.
  bool minimised = false;
  for (auto& [hwnd, mirror] : windows_) minimised = minimised || IsIconic(hwnd);
  const bool task_bar = minimised && DisplayHasTaskBar();
  for (auto& [hwnd, mirror] : windows_) {
    // The extended style decides, and a window may change it (an entry of
    // its own added after creation, none in full screen).
    mirror->SetTaskBarEntry(HasOwnTaskBarEntry(hwnd));
    mirror->Sync(task_bar);
  }
  for (auto& [hwnd, native] : natives_) SyncNative(native);
  SyncZOrder();
  SyncActive();
  SyncFocus();
  SyncGrab();
}

void Presenter::SyncZOrder() {
  if (!z_order_dirty_) return;
  z_order_dirty_ = false;
  std::vector<GdkWindow*> shown;  // topmost first
  for (HWND h : platform::TopLevelWindowsInZOrder())
    if (TopLevelWindow* mirror = Mirror(h); mirror && mirror->shown())
      if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(mirror->window()))) shown.push_back(w);
  for (std::size_t i = shown.size(); i-- > 1;) gdk_window_restack(shown[i - 1], shown[i], TRUE);
}

void Presenter::SyncActive() {
  const HWND active = GetActiveWindow();
  if (active == focused_active_) return;
  TopLevelWindow* mirror = Mirror(active);
  if (!mirror || !mirror->shown()) return;  // tried again once it shows
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(mirror->window()))) {
    // Keys typed on the display go to the active window's family.
    gdk_window_focus(w, GDK_CURRENT_TIME);
    z_order_dirty_ = true;
    SyncZOrder();
  }
  focused_active_ = active;
}

void Presenter::SyncFocus() {
  const HWND focus = GetFocus();
  if (focus == synced_focus_) return;
  synced_focus_ = focus;
  auto it = natives_.find(focus);
  if (it != natives_.end() && it->second.host) {
    if (!gtk_widget_has_focus(it->second.widget)) gtk_widget_grab_focus(it->second.widget);
    return;
  }
  // The window manager's focus left the embedded widgets: GTK's follows.
  for (auto& [hwnd, mirror] : windows_)
    if (NativeHolding(gtk_window_get_focus(mirror->window()))) gtk_window_set_focus(mirror->window(), nullptr);
}

void Presenter::NativeFocused(NativeChild& native) {
  if (GetFocus() != native.child && IsWindow(native.child)) {
    SetFocus(native.child);
    touched_window_manager_ = true;
  }
  synced_focus_ = GetFocus();
}

void Presenter::SyncGrab() {
  TopLevelWindow* want = nullptr;
  if (!grab_suspended_) {
    if (HWND capture = GetCapture()) want = Mirror(GetAncestor(capture, GA_ROOT));
    if (!want) want = pressed_;
  }
  if (want && !want->shown()) want = nullptr;
  if (want && !grabbed_) {
    GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(want->window()));
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (w && seat &&
        gdk_seat_grab(seat, w, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr, nullptr) ==
            GDK_GRAB_SUCCESS)
      grabbed_ = seat;
  } else if (!want && grabbed_) {
    gdk_seat_ungrab(grabbed_);
    grabbed_ = nullptr;
  }
}

void Presenter::NoteEvent(const GdkEvent* event) {
  if (last_event_) gdk_event_free(last_event_);
  last_event_ = gdk_event_copy(event);
}

void Presenter::SuspendGrab(bool suspend) {
  grab_suspended_ += suspend ? 1 : -1;
  if (grab_suspended_ > 0 && grabbed_) {
    gdk_seat_ungrab(grabbed_);
    grabbed_ = nullptr;
  }
}

}  // namespace kavro::gtk::detail

namespace kavro::gtk {

using detail::Instance;

bool Initialize(int* argc, char*** argv) {
  if (Instance()) return true;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  gdk_set_allowed_backends("x11");
  // One window class whatever the executable is called, so that the desktop
  // ties every window to the client's launchers.
  g_set_prgname(platform::kDesktopWindowClass);
  gdk_set_program_class(platform::kDesktopWindowClass);
  if (!gtk_init_check(argc, argv)) return false;
  detail::SetClientIcon();

  GdkDisplay* gdk_display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display);
  if (!monitor) monitor = gdk_display_get_monitor(gdk_display, 0);
  if (monitor) {
    GdkRectangle geometry{}, work{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work);
    platform::ScreenConfig screen;
    screen.width = geometry.width;
    screen.height = geometry.height;
    screen.work_area = RECT{work.x, work.y, work.x + work.width, work.y + work.height};
    platform::SetScreen(screen);
  }

  Instance() = std::make_unique<detail::Presenter>();
  platform::SetEventSource(Instance().get());
  platform::AddWindowObserver(Instance().get());
  detail::InstallModalPresenters();
  detail::InstallStatusIcons();
  detail::InstallCursorPresenter();
  Instance()->Flush();
  return true;
}

void Shutdown() {
  if (!Instance()) return;
  detail::RemoveCursorPresenter();
  detail::RemoveStatusIcons();
  detail::RemoveModalPresenters();
  platform::RemoveWindowObserver(Instance().get());
  platform::SetEventSource(nullptr);
  Instance().reset();
  // Let the display see the windows go.
  for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

bool IsInitialized() { return Instance() != nullptr; }

}  // namespace kavro::gtk
