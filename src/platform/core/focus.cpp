// Activation of top-level windows, keyboard focus, enabling and mouse capture.
#include <algorithm>

#include "platform/core/window_state.h"

namespace kavro::platform::detail {

// Prefers the leaving window's owner, then the first usable entry of top_level. A window is usable
// when it is known, is not `leaving`, is visible, is neither disabled nor minimized, and is not
// being destroyed.
void ActivateNextWindow(HWND leaving) {
  Window* w = Find(leaving);
  HWND next = nullptr;
  auto usable = [&](HWND h) {
    Window* c = Find(h);
    return c && h != leaving && (c->style & WS_VISIBLE) && !(c->style & (WS_DISABLED | WS_MINIMIZE)) && !c->destroying;
  };
  if (w && w->owner && usable(w->owner)) next = w->owner;
  if (!next)
    for (HWND h : S().top_level)
      if (usable(h)) {
        next = h;
        break;
      }
  if (next) {
    SetActiveWindow(next);
    return;
  }
  // Nothing left to activate: the leaving window just loses activation.
  if (S().active == leaving) {
    S().active = nullptr;
    // The leaving window may already be gone from the table, so deactivation messages go only to a
    // window that is still known.
    if (Find(leaving)) {
      SendMessageW(leaving, WM_NCACTIVATE, FALSE, 0);
      SendMessageW(leaving, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
    // Focus inside the window that lost activation is dropped, and SetFocus(nullptr) sends
    // WM_KILLFOCUS to its holder.
    if (S().focus && (S().focus == leaving || IsChild(leaving, S().focus))) SetFocus(nullptr);
  }
}

// Clears every state slot that names `hwnd`, so active, focus and capture never keep a handle to a
// forgotten window.
void ForgetWindowInFocusState(HWND hwnd) {
  if (S().active == hwnd) S().active = nullptr;
  if (S().focus == hwnd) S().focus = nullptr;
  if (S().capture == hwnd) S().capture = nullptr;
}

}  // namespace kavro::platform::detail

using namespace kavro::platform::detail;

// Always activates the root ancestor, not `hwnd` itself. It returns null when that root is unknown
// or disabled, and returns the current active window without sending messages when the root is
// already active. The state is switched and the window raised before any message goes out.
HWND SetActiveWindow(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  Window* w = Find(top);
  if (!w || (w->style & WS_DISABLED)) return nullptr;
  HWND old = S().active;
  if (old == top) return old;
  S().active = top;
  RaiseTopLevel(top);
  if (Find(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(top));
  }
  // The old window's WM_ACTIVATE handler may activate another window or destroy `top`. In that
  // case `top` gets no activation messages and observers are not notified.
  if (S().active != top || !Find(top)) return old;
  SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
  SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top)), reinterpret_cast<LPARAM>(old));
  Notify([](kavro::platform::WindowObserver& o) { o.OnZOrderChanged(); });
  return old;
}

HWND GetActiveWindow() { return S().active; }
HWND GetForegroundWindow() { return S().active; }
// Foreground and active are the same slot here, so this only forwards to SetActiveWindow, which
// skips unknown or disabled roots.
BOOL SetForegroundWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

// A null `hwnd` clears focus and sends WM_KILLFOCUS with wParam 0. Otherwise the root is activated
// first, and its handlers may move focus themselves, so `old` is read again afterwards.
HWND SetFocus(HWND hwnd) {
  HWND old = S().focus;
  if (!hwnd) {
    S().focus = nullptr;
    if (Find(old)) SendMessageW(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = Find(hwnd);
  if (!w || (w->style & WS_DISABLED)) return nullptr;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  if (S().active != top) SetActiveWindow(top);
  old = S().focus;
  // Nothing is sent when `hwnd` already has focus or was destroyed during activation.
  if (old == hwnd || !Find(hwnd)) return old;
  S().focus = hwnd;
  if (Find(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // A WM_KILLFOCUS handler may move focus elsewhere or destroy `hwnd`, and then WM_SETFOCUS is
  // skipped.
  if (S().focus == hwnd && Find(hwnd)) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return S().focus; }

// Returns the previous disabled state, TRUE when the window was disabled. A request that changes
// nothing returns early with no message, for example enabling an enabled window: (TRUE != FALSE)
// == !FALSE, so FALSE is returned.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if ((enable != FALSE) == !was_disabled) return was_disabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // Disabling drops focus held by the window or any descendant, but releases capture only when
    // the window itself holds it.
    if (S().focus && (S().focus == hwnd || IsChild(hwnd, S().focus))) SetFocus(nullptr);
    if (S().capture == hwnd) ReleaseCapture();
  }
  // Both directions repaint and send WM_ENABLE once the style has changed.
  InvalidateRect(hwnd, nullptr, FALSE);
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

// An unknown `hwnd` leaves capture untouched and returns the current holder. Only a different,
// still-known previous holder gets WM_CAPTURECHANGED, with the new holder in lParam.
HWND SetCapture(HWND hwnd) {
  HWND old = S().capture;
  if (!Find(hwnd)) return old;
  S().capture = hwnd;
  if (old && old != hwnd && Find(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

// Always succeeds, even with no capture. The old holder is told with lParam 0.
BOOL ReleaseCapture() {
  HWND old = S().capture;
  S().capture = nullptr;
  if (Find(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return S().capture; }
