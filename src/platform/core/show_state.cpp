// Show states: hidden, normal, minimised (parked off the screen, owned pop-ups
// hidden with it), maximised (the work area plus the frame on every side), and
// the saved normal placement.
#include <algorithm>

#include "platform/core/window_state.h"

namespace kavro::platform::detail {

void FillMinMaxInfo(const Window& w, MINMAXINFO* info) {
  const RECT& work = S().screen.work_area;
  // With the minimise and maximise bits cleared, the insets are those of the normal frame whatever
  // the current state.
  const RECT in = FrameInsets(w.style & ~(WS_MINIMIZE | WS_MAXIMIZE), w.ex_style);
  *info = MINMAXINFO{};
  info->ptMaxSize = {Width(work) + in.left + in.right, Height(work) + in.left + in.bottom};
  info->ptMaxPosition = {-in.left, -in.left};
  info->ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info->ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
}

}  // namespace kavro::platform::detail

using namespace kavro::platform;
using namespace kavro::platform::detail;

namespace {

constexpr int kParked = -32000;
constexpr UINT kStateChange = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// Converts the screen rectangle's corner into SetWindowPosInternal's coordinates by subtracting
// PositionOrigin; the record is not checked, so the window must exist.
void SetToRect(HWND hwnd, const RECT& screen_rect) {
  Window* w = Find(hwnd);
  const POINT o = PositionOrigin(*w);
  SetWindowPosInternal(hwnd, nullptr, screen_rect.left - o.x, screen_rect.top - o.y, Width(screen_rect),
                       Height(screen_rect), kStateChange);
}

// Owned pop-ups leave with their minimised owner and come back with it.
void HideOwned(HWND owner) {
  // A copy is walked because the messages sent may change the list; pop-ups already hidden are
  // skipped and only those hidden here are marked, so ShowOwned brings back exactly these.
  for (HWND h : std::vector<HWND>(S().top_level)) {
    Window* o = Find(h);
    if (!o || o->owner != owner || !(o->style & WS_VISIBLE)) continue;
    SendMessageW(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
    if (!(o = Find(h))) continue;
    o->hidden_with_owner = true;
    SetWindowPosInternal(h, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ShowOwned(HWND owner) {
  for (HWND h : std::vector<HWND>(S().top_level)) {
    Window* o = Find(h);
    if (!o || o->owner != owner || !o->hidden_with_owner) continue;
    o->hidden_with_owner = false;
    SendMessageW(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    SetWindowPosInternal(h, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Minimize(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w->style & WS_MINIMIZE) return;
  // Remembered so that restoring from minimised goes back to maximised.
  w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
  w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  const RECT parked{kParked, kParked, kParked + GetSystemMetrics(SM_CXMINIMIZED),
                    kParked + GetSystemMetrics(SM_CYMINIMIZED)};
  SetToRect(hwnd, parked);
  if (!w->parent) HideOwned(hwnd);
}

void Maximize(HWND hwnd) {
  Window* w = Find(hwnd);
  const bool was_minimized = (w->style & WS_MINIMIZE) != 0;
  MINMAXINFO info;
  FillMinMaxInfo(*w, &info);
  // The window procedure may adjust the suggested maximum size and position, or destroy the
  // window, hence the lookup after the send.
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (!(w = Find(hwnd))) return;
  w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  RECT target;
  if (w->parent) {
    const Window* p = Find(w->parent);
    target = {p->client.left, p->client.top, p->client.right, p->client.bottom};
    const RECT in = FrameInsets(w->style, w->ex_style);
    target = {target.left - in.left, target.top - in.left, target.right + in.right, target.bottom + in.bottom};
  } else {
    const RECT& work = S().screen.work_area;
    // A top-level window takes the agreed position relative to the work area's corner and the
    // agreed size.
    const int x = work.left + info.ptMaxPosition.x, y = work.top + info.ptMaxPosition.y;
    target = {x, y, x + info.ptMaxSize.x, y + info.ptMaxSize.y};
  }
  SetToRect(hwnd, target);
  if (was_minimized && !w->parent) ShowOwned(hwnd);
}

void Restore(HWND hwnd) {
  Window* w = Find(hwnd);
  // A minimised window returns to its state before minimising; a window neither minimised nor
  // maximised is left as it is.
  if (w->style & WS_MINIMIZE) {
    if (w->restore_maximized) {
      Maximize(hwnd);
      return;
    }
    w->style &= ~WS_MINIMIZE;
    SetToRect(hwnd, w->normal);
    if (!w->parent) ShowOwned(hwnd);
    return;
  }
  if (w->style & WS_MAXIMIZE) {
    w->style &= ~WS_MAXIMIZE;
    SetToRect(hwnd, w->normal);
  }
}

void SetVisible(HWND hwnd, bool visible, bool activate) {
  Window* w = Find(hwnd);
  if (!w) return;
  const bool was = (w->style & WS_VISIBLE) != 0;
  // Only a real change sends WM_SHOWWINDOW and shows or hides, but the activation below also
  // applies to a window that is already visible.
  if (was != visible) {
    SendMessageW(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    if (!Find(hwnd)) return;
  }
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  flags |= visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  if (was != visible) SetWindowPosInternal(hwnd, nullptr, 0, 0, 0, 0, flags);
  if (!visible && S().active == hwnd) ActivateNextWindow(hwnd);
  // Only top-level windows that are not minimised are raised and activated.
  if (visible && activate && !w->parent && !(w->style & WS_MINIMIZE)) {
    RaiseTopLevel(hwnd);
    SetActiveWindow(hwnd);
  }
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  // A null hold means an unknown handle; its dead flag, checked after the calls that send
  // messages, reports that the window was destroyed meanwhile.
  auto hold = Hold(hwnd);
  if (!hold) return FALSE;
  const BOOL was_visible = (hold->style & WS_VISIBLE) ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SetVisible(hwnd, false, false);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      Restore(hwnd);
      if (hold->dead) break;
      SetVisible(hwnd, true, true);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimize(hwnd);
      SetVisible(hwnd, true, false);
      // A minimised window is shown without activation and hands activation on if it had it.
      if (S().active == hwnd) ActivateNextWindow(hwnd);
      break;
    case SW_SHOWMAXIMIZED:
      Maximize(hwnd);
      if (hold->dead) break;
      SetVisible(hwnd, true, true);
      break;
    case SW_SHOW:
      SetVisible(hwnd, true, true);
      break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      SetVisible(hwnd, true, false);
      break;
    // Unknown commands change nothing and still report the earlier visibility.
    default:
      return was_visible;
  }
  return was_visible;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = Find(hwnd);
  if (!w || !placement) return FALSE;
  const RECT& work = S().screen.work_area;
  // Top-level non-tool windows report the normal rectangle relative to the work area: with a work
  // area at (0,40) and a zero PositionOrigin, a top of 140 is reported as 100.
  const bool workspace = !w->parent && !(w->ex_style & WS_EX_TOOLWINDOW);
  const int dx = workspace ? work.left : 0, dy = workspace ? work.top : 0;
  WINDOWPLACEMENT p;
  p.flags = ((w->style & WS_MINIMIZE) && w->restore_maximized) ? WPF_RESTORETOMAXIMIZED : 0;
  p.showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  // Minimised and maximised positions are not tracked and read as (-1,-1).
  p.ptMinPosition = {-1, -1};
  p.ptMaxPosition = {-1, -1};
  const POINT o = PositionOrigin(*w);
  p.rcNormalPosition = Offset(w->normal, -o.x - dx, -o.y - dy);
  *placement = p;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  Window* w = Find(hwnd);
  // A length other than the structure's size fails the call with nothing changed.
  if (!w || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  auto hold = Hold(hwnd);
  const RECT& work = S().screen.work_area;
  const bool workspace = !w->parent && !(w->ex_style & WS_EX_TOOLWINDOW);
  const int dx = workspace ? work.left : 0, dy = workspace ? work.top : 0;
  const POINT o = PositionOrigin(*w);
  const RECT normal = Offset(placement->rcNormalPosition, o.x + dx, o.y + dy);
  w->normal = normal;
  // The normal rectangle is always saved, but it is applied at once only in the normal state;
  // otherwise it waits for a restore.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) SetToRect(hwnd, normal);
  if (hold->dead) return FALSE;
  // The flag can set restore-to-maximised but never clears it.
  if (placement->flags & WPF_RESTORETOMAXIMIZED) w->restore_maximized = true;
  // The show command comes last, so a restore lands on the new normal rectangle.
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}
