// Dialogs: template to window, the default dialog procedure, dialog keys and
// the modal dialog loop.
#include "platform/core/dialog.h"

#include <algorithm>
#include <utility>

#include "platform/core/message_box.h"
#include "platform/core/window_state.h"

using namespace kavro::platform;
using namespace kavro::platform::detail;

namespace {

DialogFontFactory& FontFactory() {
  // A function-local static, so it exists on first use; ResetDialogs clears it.
  static DialogFontFactory factory;
  return factory;
}

DialogState* Dlg(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->dialog.get() : nullptr;
}

// Computes v * num / den in 64 bits and rounds halves away from zero. 7 * 6 / 4 = 10.5 gives 11,
// and -7 * 6 / 4 gives -11, symmetric around zero.
int MulDivRound(int v, int num, int den) {
  const long long p = static_cast<long long>(v) * num;
  return static_cast<int>(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

// With base 6 x 13, x 10 becomes 15 pixels and y 8 becomes 13. Right and bottom add the converted
// width and height to the converted origin, so the same cx always gives the same pixel width at
// any x.
RECT ToPixels(SIZE base, int x, int y, int cx, int cy) {
  const int l = MulDivRound(x, base.cx, 4), t = MulDivRound(y, base.cy, 8);
  return {l, t, l + MulDivRound(cx, base.cx, 4), t + MulDivRound(cy, base.cy, 8)};
}

// The first control that takes the keyboard: visible, enabled, WS_TABSTOP.
HWND FirstTabStop(HWND dialog) {
  Window* w = Find(dialog);
  if (!w) return nullptr;
  // Children are kept newest first, so a reverse walk visits them in creation order, which is the
  // template's control order.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = Find(*it);
    if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return *it;
  }
  return nullptr;
}

HWND NextTabStop(HWND dialog, HWND from, bool backwards) {
  Window* w = Find(dialog);
  if (!w) return nullptr;
  std::vector<HWND> order(w->children.rbegin(), w->children.rend());  // creation order
  std::vector<HWND> stops;
  for (HWND h : order)
    if (Window* c = Find(h); c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
      stops.push_back(h);
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), from);
  // Focus that is not on a stop (null, the dialog itself, or a control without WS_TABSTOP) moves
  // to the first stop.
  if (it == stops.end()) return stops.front();
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(stops.size());
  // Adding 1 or n - 1 modulo n steps forward or back with wrap-around. With four stops and focus
  // on the first, Shift+Tab gives (0 + 3) % 4 = 3, the last stop.
  std::ptrdiff_t i = (it - stops.begin() + (backwards ? n - 1 : 1)) % n;
  return stops[static_cast<std::size_t>(i)];
}

int DefaultId(HWND dialog) {
  const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  // Without DC_HASDEFID in the high word of the DM_GETDEFID answer, the default is IDOK.
  return HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(def)) : IDOK;
}

void Command(HWND dialog, int id) {
  // Acts like a button click: BN_CLICKED with the control's handle, which is null if the dialog
  // has no such id.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

namespace kavro::platform {

SIZE DialogBaseUnits(const DialogTemplate& tmpl) {
  // A DS_SETFONT template with point size 0 also gets the system font's units. For 12 pt: cy = (12
  // * 96 * 122 + 3600) / 7200 = 20, and cx = (20 * 46 + 50) / 100 = 9.
  if (!(tmpl.style & DS_SETFONT) || tmpl.point_size == 0) return {8, 16};
  const int cy = (tmpl.point_size * 96 * 122 + 3600) / 7200;
  return {(cy * 46 + 50) / 100, cy};
}

bool DialogEnded(HWND dialog) {
  DialogState* d = Dlg(dialog);
  // A dialog whose window or state is gone counts as ended, so a modal loop waiting on a destroyed
  // dialog stops.
  return !d || d->ended;
}

INT_PTR DialogResult(HWND dialog) {
  DialogState* d = Dlg(dialog);
  return d ? d->result : -1;
}

void SetDialogFontFactory(DialogFontFactory factory) { FontFactory() = std::move(factory); }

}  // namespace kavro::platform

namespace kavro::platform::detail {
void ResetDialogs() { FontFactory() = nullptr; }
}  // namespace kavro::platform::detail

// Creates the dialog window hidden, then its font and controls, then sends WM_INITDIALOG. Only
// after that does it show the window, if the template has WS_VISIBLE. Any of these sends may
// destroy the dialog, so Find is checked again after each step and null is returned once the
// window is gone.
HWND CreateDialogIndirectParamW(HINSTANCE instance, const kavro::platform::DialogTemplate* tmpl, HWND parent,
                                DLGPROC proc, LPARAM init) {
  if (!tmpl) return nullptr;
  const SIZE base = DialogBaseUnits(*tmpl);
  const DWORD style = tmpl->style;
  DWORD ex_style = tmpl->ex_style;
  if (style & DS_MODALFRAME) ex_style |= WS_EX_DLGMODALFRAME;
  RECT client = ToPixels(base, tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);

  // Position: relative to the owner's (or parent's) client area.
  POINT origin{0, 0};
  if (parent) ClientToScreen(parent, &origin);
  const bool child = (style & WS_CHILD) != 0;
  // A child dialog keeps the template position in its parent's client coordinates; only a
  // top-level one gets the parent's screen origin added. AdjustWindowRectEx then grows the
  // template's client rectangle to the outer frame.
  RECT frame = Offset(client, child ? 0 : origin.x, child ? 0 : origin.y);
  AdjustWindowRectEx(&frame, style & ~WS_VISIBLE, FALSE, ex_style);
  if (!child) {
    const RECT& work = S().screen.work_area;
    if (style & DS_CENTER) {
      frame = Offset(frame, work.left + (Width(work) - Width(frame)) / 2 - frame.left,
                     work.top + (Height(work) - Height(frame)) / 2 - frame.top);
    }
    // Keep a top-level dialog on the work area where it fits.
    int dx = 0, dy = 0;
    // Right and bottom overflow is pulled in first, then left and top take precedence. With work
    // area 0..1000, a frame at 900..1100 gets dx = -100. A frame wider than the work area ends
    // flush with its left edge.
    if (frame.right > work.right) dx = work.right - frame.right;
    if (frame.left + dx < work.left) dx = work.left - frame.left;
    if (frame.bottom > work.bottom) dy = work.bottom - frame.bottom;
    if (frame.top + dy < work.top) dy = work.top - frame.top;
    frame = Offset(frame, dx, dy);
  }

  HWND hwnd = CreateWindowExW(ex_style, MAKEINTRESOURCEW(32770), tmpl->caption.c_str(), style & ~WS_VISIBLE, frame.left,
                              frame.top, Width(frame), Height(frame), parent, nullptr, instance, nullptr);
  DialogState* d = Dlg(hwnd);
  if (!d) return nullptr;
  d->proc = proc;
  d->base_units = base;
  // The font is set before the controls exist, so each control can be handed the dialog's font
  // right after it is created.
  if ((style & DS_SETFONT) && FontFactory())
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFactory()(*tmpl)), FALSE);

  for (const auto& c : tmpl->controls) {
    const RECT r = ToPixels(base, c.x, c.y, c.cx, c.cy);
    HWND control =
        CreateWindowExW(c.ex_style, c.class_name.c_str(), c.text.c_str(), c.style | WS_CHILD, r.left, r.top, Width(r),
                        Height(r), hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    // Creating a control sends messages that may destroy the dialog, so the dialog is looked up
    // before its font is queried.
    if (control && Find(hwnd))
      SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), FALSE);
  }
  if (!Find(hwnd)) return nullptr;
  HWND first = FirstTabStop(hwnd);
  // A nonzero WM_INITDIALOG answer asks for default focus. It records the first tab stop, looked
  // up again after the procedure ran, as saved_focus for WM_ACTIVATE to restore.
  if (SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) && (d = Dlg(hwnd)))
    d->saved_focus = FirstTabStop(hwnd);
  if (!Find(hwnd)) return nullptr;
  // Showing is skipped when WM_INITDIALOG already showed the dialog or ended it.
  if ((style & WS_VISIBLE) && !IsWindowVisible(hwnd) && !DialogEnded(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
  return Find(hwnd) ? hwnd : nullptr;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC proc, LPARAM init) {
  if (!IS_INTRESOURCE(template_name)) return nullptr;
  const auto tmpl = kavro::platform::FindDialogTemplate(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(template_name)));
  return tmpl ? CreateDialogIndirectParamW(instance, &*tmpl, parent, proc, init) : nullptr;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const kavro::platform::DialogTemplate* tmpl, HWND parent,
                                DLGPROC proc, LPARAM init) {
  // The owner is the root of the given parent, so its whole top-level window is disabled. An owner
  // that was already disabled is neither disabled nor re-enabled here.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  const bool disable_owner = owner && IsWindowEnabled(owner);
  HWND hwnd = CreateDialogIndirectParamW(instance, tmpl, owner, proc, init);
  if (!hwnd) return -1;
  // If WM_INITDIALOG already called EndDialog, the owner is never disabled.
  if (disable_owner && !DialogEnded(hwnd)) {
    EnableWindow(owner, FALSE);
    Dlg(hwnd)->disabled_owner = owner;
  }
  if (!DialogEnded(hwnd) && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
  const int loop = RunModalLoop([hwnd] { return DialogEnded(hwnd); }, hwnd);
  // A nonzero loop result, meaning no more messages, or a destroyed dialog makes the result -1.
  const INT_PTR result = (loop == 0 && IsWindow(hwnd)) ? DialogResult(hwnd) : -1;
  // A recorded disabled owner is re-enabled here. If the dialog state is gone, the owner is
  // re-enabled when it was disabled on entry and still is.
  if (DialogState* d = Dlg(hwnd); d && d->disabled_owner) {
    EnableWindow(std::exchange(d->disabled_owner, nullptr), TRUE);
  } else if (disable_owner && !IsWindowEnabled(owner)) {
    EnableWindow(owner, TRUE);
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  return result;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC proc, LPARAM init) {
  if (!IS_INTRESOURCE(template_name)) return -1;
  const auto tmpl = kavro::platform::FindDialogTemplate(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(template_name)));
  return tmpl ? DialogBoxIndirectParamW(instance, &*tmpl, parent, proc, init) : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* d = Dlg(dialog);
  if (!d) return FALSE;
  // Marks the dialog ended and hides it; DialogBoxIndirectParamW destroys it once its loop sees
  // the flag.
  d->ended = true;
  d->result = result;
  // The owner comes back first, so that activation passes to it.
  if (HWND owner = std::exchange(d->disabled_owner, nullptr)) EnableWindow(owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// Claims every message for the dialog or its descendants. Dialog keys are handled here, and
// everything else is translated and dispatched here, so the caller must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !Find(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    const LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    const int vk = static_cast<int>(msg->wParam);
    // A control answering DLGC_WANTALLKEYS receives Enter, Escape and Tab as ordinary keys.
    if (!(code & DLGC_WANTALLKEYS)) {
      switch (vk) {
        case VK_RETURN: {
          HWND focus = GetFocus();
          int id = DefaultId(dialog);
          // Enter clicks the focused push button, else the default button. A disabled target is
          // ignored, but an id with no control is still sent as a command.
          if (focus && IsChild(dialog, focus) &&
              (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            id = GetDlgCtrlID(focus);
          HWND control = GetDlgItem(dialog, id);
          if (!control || IsWindowEnabled(control)) Command(dialog, id);
          return TRUE;
        }
        case VK_ESCAPE:
          Command(dialog, IDCANCEL);
          return TRUE;
        case VK_TAB:
          if (!(code & DLGC_WANTTAB)) {
            // A negative GetKeyState value means Shift is down, which reverses the Tab order.
            if (HWND next = NextTabStop(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
            return TRUE;
          }
          break;
        default:
          break;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto hold = Hold(hwnd);
  if (!hold || !hold->dialog) return DefWindowProcW(hwnd, msg, wp, lp);
  // The dialog procedure runs first with msg_result cleared. On a nonzero return, most messages
  // answer with msg_result. WM_INITDIALOG, WM_QUERYDRAGICON and the WM_CTLCOLOR family return the
  // procedure's own value instead, such as a brush.
  if (DLGPROC proc = hold->dialog->proc) {
    hold->dialog->msg_result = 0;
    const INT_PTR handled = proc(hwnd, msg, wp, lp);
    if (handled) {
      switch (msg) {
        case WM_INITDIALOG:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
          return handled;
        default:
          return hold->dialog ? hold->dialog->msg_result : 0;
      }
    }
    // If the procedure destroyed the window, no default processing follows.
    if (hold->dead) return 0;
  }
  DialogState* d = hold->dialog.get();
  switch (msg) {
    case WM_INITDIALOG:
      return 0;
    case WM_CLOSE:
      // Closing becomes an IDCANCEL click, posted so that it arrives after the current message.
      // The default processing below does not itself end the dialog on that command.
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case WM_ACTIVATE:
      // Losing activation remembers the focused control. Regaining it while not minimised restores
      // that control, or else moves focus to the dialog.
      if (LOWORD(wp) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus && IsChild(hwnd, focus)) d->saved_focus = focus;
        return 0;
      }
      if (HIWORD(wp)) return 0;
      if (IsWindow(d->saved_focus) && IsChild(hwnd, d->saved_focus)) {
        SetFocus(d->saved_focus);
      } else {
        HWND focus = GetFocus();
        if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
      }
      return 0;
    case DM_GETDEFID: {
      Window* w = Find(hwnd);
      // The first control in creation order that answers DLGC_DEFPUSHBUTTON is the default. Its id
      // is packed with DC_HASDEFID, and 0 means there is none.
      for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (SendMessageW(*it, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
          return MAKELONG(GetDlgCtrlID(*it), DC_HASDEFID);
      return 0;
    }
    case DM_SETDEFID:
      return TRUE;
    case WM_ERASEBKGND: {
      // Dialogs erase with the brush their WM_CTLCOLORDLG answer gives.
      HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(hwnd)));
      const auto& fill = S().paint_hooks.fill;
      Window* w = Find(hwnd);
      if (!brush || !wp || !fill || !w) return FALSE;
      fill(reinterpret_cast<HDC>(wp), RECT{0, 0, Width(w->client), Height(w->client)}, brush);
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState* d = Dlg(dialog);
  if (!d || !rect) return FALSE;
  *rect = {MulDivRound(rect->left, d->base_units.cx, 4), MulDivRound(rect->top, d->base_units.cy, 8),
           MulDivRound(rect->right, d->base_units.cx, 4), MulDivRound(rect->bottom, d->base_units.cy, 8)};
  return TRUE;
}

// Always the system font's units, whatever any dialog's template says.
LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count) {
  return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, max_count));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
  return SendMessageW(GetDlgItem(dialog, id), msg, wp, lp);
}
