// The built-in control classes: "BUTTON" (push button with click
// notification and owner drawing) and "STATIC".
#include "platform/core/dialog.h"
#include "platform/core/window_state.h"

namespace kavro::platform::detail {
namespace {

// BM_GETCHECK and BM_SETCHECK read and write only these low bits of button_state, leaving the
// other bits untouched.
constexpr UINT kCheckMask = 0x0003;

POINT PointOf(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

bool Inside(HWND hwnd, POINT client) {
  RECT r;
  GetClientRect(hwnd, &r);
  return PtIn(r, client);
}

// Does nothing when the window is gone or the state would not change, so mouse moves repaint only
// when they cross the edge; the repaint skips erasing.
void SetPushed(HWND hwnd, bool pushed) {
  Window* w = Find(hwnd);
  if (!w || ((w->button_state & BST_PUSHED) != 0) == pushed) return;
  w->button_state = pushed ? (w->button_state | BST_PUSHED) : (w->button_state & ~BST_PUSHED);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The WM_COMMAND carries the ID in the low word, the code in the high word and the button's handle
// in lParam, the form CWnd::OnCommand unpacks; a button without a parent notifies no one.
void NotifyParent(HWND hwnd, WORD code) {
  Window* w = Find(hwnd);
  if (!w || !w->parent) return;
  SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(w->id), code), reinterpret_cast<LPARAM>(hwnd));
}

UINT ItemState(const Window& w) {
  UINT state = 0;
  if (w.button_state & BST_PUSHED) state |= ODS_SELECTED;
  if (GetFocus() == w.handle) state |= ODS_FOCUS;
  if (w.style & WS_DISABLED) state |= ODS_DISABLED;
  return state;
}

// With both paint hooks, the drawing layer supplies the device context; otherwise the pending
// paint is only taken and hDC stays null. The end hook runs only if the button still exists after
// the parent's WM_DRAWITEM handler.
void PaintButton(HWND hwnd) {
  const auto& hooks = S().paint_hooks;
  HDC dc = nullptr;
  if (hooks.begin && hooks.end) {
    dc = hooks.begin(hwnd);
  } else {
    TakePendingPaint(hwnd);
  }
  Window* w = Find(hwnd);
  // Only owner-drawn buttons with a parent are drawn, by that parent; any other button paints
  // nothing here.
  if (w && (w->style & BS_TYPEMASK) == BS_OWNERDRAW && w->parent) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(w->id);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ItemState(*w);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    SendMessageW(w->parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  if (hooks.begin && hooks.end && Find(hwnd)) hooks.end(hwnd, dc);
}

}  // namespace

// A click needs both press and release under capture: moving out while held unpushes the button,
// and releasing outside sends no BN_CLICKED. Space presses on key-down and clicks on key-up only
// if the button is still pushed.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_GETDLGCODE: {
      const DWORD type = w->style & BS_TYPEMASK;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetPushed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) SetPushed(hwnd, Inside(hwnd, PointOf(lp)));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) {
        const bool click = Inside(hwnd, PointOf(lp));
        ReleaseCapture();
        SetPushed(hwnd, false);
        if (click) NotifyParent(hwnd, BN_CLICKED);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture, or focus below, unpushes the button, so a press that ends elsewhere never
      // clicks.
      SetPushed(hwnd, false);
      return 0;
    case WM_KEYDOWN:
      if (static_cast<int>(wp) == VK_SPACE) SetPushed(hwnd, true);
      return 0;
    case WM_KEYUP:
      if (static_cast<int>(wp) == VK_SPACE && (w->button_state & BST_PUSHED)) {
        SetPushed(hwnd, false);
        NotifyParent(hwnd, BN_CLICKED);
      }
      return 0;
    case WM_SETFOCUS:
      w->button_state |= BST_FOCUS;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      w->button_state &= ~BST_FOCUS;
      SetPushed(hwnd, false);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(w->button_state);
    case BM_SETSTATE:
      SetPushed(hwnd, wp != 0);
      return 0;
    case BM_GETCHECK:
      return static_cast<LRESULT>(w->button_state & kCheckMask);
    case BM_SETCHECK:
      w->button_state = (w->button_state & ~kCheckMask) | (static_cast<UINT>(wp) & kCheckMask);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_SETSTYLE:
      // Only the low 16 style bits are replaced, keeping the window-style bits above them; a
      // nonzero low word of lParam redraws with erasing.
      w->style = (w->style & 0xFFFF0000u) | LOWORD(wp);
      if (LOWORD(static_cast<DWORD_PTR>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      // Disabled buttons ignore BM_CLICK; an enabled one notifies without showing a press.
      if (IsWindowEnabled(hwnd)) NotifyParent(hwnd, BN_CLICKED);
      return 0;
    case WM_PAINT:
      PaintButton(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCHITTEST:
      // Static text lets the pointer through to its parent unless it notifies.
      return (w->style & SS_NOTIFY) ? DefWindowProcW(hwnd, msg, wp, lp) : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace kavro::platform::detail
