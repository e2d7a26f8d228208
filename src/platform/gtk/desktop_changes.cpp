// What the desktop's window manager does to a window comes back to the window
// manager of src/platform/core as the same change made by the user on Windows
// would: a move or resize as the window's position changing (WM_WINDOWPOS*,
// WM_MOVE, WM_SIZE), minimising, restoring and maximising as the system
// commands the caption's boxes send, activation as activation. The client's
// own handlers (a companion carried along on every move, minimise relayed to
// the group) then keep its windows together, and core always knows where its
// windows are.
//
// An owned window without a task-bar entry of its own belongs to its owner's
// group: the desktop shows the group as one window (one task-bar entry), so
// whatever the desktop does to such a window it does to the group, through
// the group's leader.
#include "platform/core/window.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {
namespace {

TopLevelWindow* MirrorOfWidget(GtkWidget* widget) {
  Presenter* p = Current();
  return p ? p->MirrorOf(widget) : nullptr;
}

void NoteWindowManagerTouched() {
  if (Presenter* p = Current()) p->TouchedWindowManager();
}

gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer) {
  TopLevelWindow* mirror = MirrorOfWidget(widget);
  if (!mirror) return FALSE;
  const DisplayChange change = mirror->Configured(*event);
  if (!change.any()) {
    mirror->MarkGeometry();  // a size the window keeps is asked for again
    return FALSE;
  }
  const HWND hwnd = mirror->hwnd();
  RECT r{};
  GetWindowRect(hwnd, &r);
  const HWND leader = GroupLeader(hwnd);
  if (leader != hwnd && change.moved) {
    // The group moves as one: its leader by the same distance, whose own
    // handlers carry the rest along.
    RECT l{};
    GetWindowRect(leader, &l);
    SetWindowPos(leader, nullptr, l.left + change.moved->x - r.left, l.top + change.moved->y - r.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!change.moved) flags |= SWP_NOMOVE;
    if (!change.resized) flags |= SWP_NOSIZE;
    const POINT at = change.moved.value_or(POINT{r.left, r.top});
    const SIZE size = change.resized.value_or(SIZE{r.right - r.left, r.bottom - r.top});
    SetWindowPos(hwnd, nullptr, at.x, at.y, size.cx, size.cy, flags);
  }
  // Where the window's handlers did not follow the desktop, the display
  // follows the window.
  if (IsWindow(hwnd)) mirror->MarkGeometry();
  NoteWindowManagerTouched();
  return FALSE;
}

gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer) {
  TopLevelWindow* mirror = MirrorOfWidget(widget);
  if (!mirror) return FALSE;
  // Our own hiding unmaps the window; that is no news to anyone.
  if (event->new_window_state & GDK_WINDOW_STATE_WITHDRAWN) return FALSE;
  const HWND hwnd = mirror->hwnd();
  const HWND leader = GroupLeader(hwnd);
  if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    mirror->NoteIconified(iconified);
    const bool minimised = IsIconic(leader) != FALSE;
    // The task bar, a key or "show desktop" minimised or restored it.
    if (iconified && !minimised) PostMessageW(leader, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (!iconified && minimised) PostMessageW(leader, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
    const bool maximised = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    if (maximised) {
      // The window's own maximised layout decides where it goes (a sizing
      // frame lies beyond the work area), so the desktop hands the geometry
      // back once it has asked.
      gtk_window_unmaximize(GTK_WINDOW(widget));
      if (!IsZoomed(leader) && (GetWindowLongW(leader, GWL_STYLE) & WS_MAXIMIZEBOX))
        PostMessageW(leader, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
  }
  return FALSE;
}

gboolean OnFocusIn(GtkWidget* widget, GdkEventFocus*, gpointer) {
  TopLevelWindow* mirror = MirrorOfWidget(widget);
  if (!mirror) return FALSE;
  // Alt+Tab, a click on the task bar or the window manager's own focus
  // policy: the window became the active one.
  const HWND hwnd = mirror->hwnd();
  Presenter* p = Current();
  if (GetActiveWindow() != hwnd && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd) && !IsIconic(hwnd)) {
    SetActiveWindow(hwnd);
    NoteWindowManagerTouched();
  }
  if (p) p->ActiveSynced(GetActiveWindow());
  return FALSE;
}

}  // namespace

bool HasOwnTaskBarEntry(HWND hwnd) {
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  return (ex_style & WS_EX_APPWINDOW) || (!GetWindow(hwnd, GW_OWNER) && !(ex_style & WS_EX_TOOLWINDOW));
}

HWND GroupLeader(HWND hwnd) {
  HWND leader = hwnd;
  for (int depth = 0; depth < 16 && !HasOwnTaskBarEntry(leader); ++depth) {
    const HWND owner = GetWindow(leader, GW_OWNER);
    if (!owner) break;
    leader = owner;
  }
  return leader;
}

void ConnectDesktopChanges(TopLevelWindow& window) {
  GtkWidget* w = GTK_WIDGET(window.window());
  gtk_widget_add_events(w, GDK_STRUCTURE_MASK | GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(w, "configure-event", G_CALLBACK(OnConfigure), nullptr);
  g_signal_connect(w, "window-state-event", G_CALLBACK(OnWindowState), nullptr);
  g_signal_connect(w, "focus-in-event", G_CALLBACK(OnFocusIn), nullptr);
}

}  // namespace kavro::gtk::detail
