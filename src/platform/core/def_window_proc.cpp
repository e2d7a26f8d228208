// Default processing: text, the standard frame (size, hit testing, caption and
// border presses, double-click maximise), system commands, closing,
// activation, positions turned into WM_MOVE and WM_SIZE.
#include <algorithm>
#include <cstring>

#include "platform/core/menu.h"
#include "platform/core/window_state.h"

namespace kavro::platform::detail {

// Classifies a screen point. A point outside the window is HTNOWHERE, any point on a minimised
// window is HTCAPTION, and a point inside the client is HTCLIENT. The rest comes from the frame
// insets: sizing edges are checked first, then the caption, and HTBORDER covers what remains.
LRESULT DefaultHitTest(const Window& w, POINT pt) {
  if (!PtIn(w.window, pt)) return HTNOWHERE;
  if (w.style & WS_MINIMIZE) return HTCAPTION;
  if (PtIn(w.client, pt)) return HTCLIENT;
  const RECT in = FrameInsets(w.style, w.ex_style);
  // The left inset serves as the border width for all four edges and for the caption's sides.
  const int border = in.left;
  // A maximised window is not sizable here, so its edges fall through to the caption or border
  // checks.
  const bool sizable = (w.style & WS_THICKFRAME) && !(w.style & WS_MAXIMIZE);
  if (sizable) {
    // Corner zones reach 16 pixels past the border along each edge. With a 4-pixel border, a point
    // on the top edge within 20 pixels of the left side gives HTTOPLEFT, not HTTOP.
    const int grip = border + 16;  // corners reach along each edge
    const bool left = pt.x < w.window.left + border, right = pt.x >= w.window.right - border;
    const bool top = pt.y < w.window.top + border, bottom = pt.y >= w.window.bottom - border;
    const bool near_left = pt.x < w.window.left + grip, near_right = pt.x >= w.window.right - grip;
    const bool near_top = pt.y < w.window.top + grip, near_bottom = pt.y >= w.window.bottom - grip;
    if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
    if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
    if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
    if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  // All of WS_CAPTION's bits must be set, not just one of them.
  const bool has_caption = (w.style & WS_CAPTION) == WS_CAPTION;
  const int caption_top = w.window.top + border;
  if (has_caption && pt.y >= caption_top && pt.y < w.client.top && pt.x >= w.window.left + border &&
      pt.x < w.window.right - border) {
    const int right = w.window.right - border;
    const int button = GetSystemMetrics(SM_CXSIZE);
    // Boxes are laid out from the right, each SM_CXSIZE wide. With right edge 500 and size 18, x
    // 470 lies in the second slot [464, 482), so it is HTMAXBUTTON. A missing box leaves its slot
    // as HTCAPTION rather than shifting the others.
    if (w.style & WS_SYSMENU) {
      // The system menu icon takes a caption-high square at the left, except on tool windows.
      if (!(w.ex_style & WS_EX_TOOLWINDOW) && pt.x < w.window.left + border + GetSystemMetrics(SM_CYCAPTION))
        return HTSYSMENU;
      if (pt.x >= right - button) return HTCLOSE;
      if (w.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        if (pt.x >= right - 2 * button) return (w.style & WS_MAXIMIZEBOX) ? HTMAXBUTTON : HTCAPTION;
        if (pt.x >= right - 3 * button) return (w.style & WS_MINIMIZEBOX) ? HTMINBUTTON : HTCAPTION;
      }
    }
    return HTCAPTION;
  }
  return HTBORDER;
}

}  // namespace kavro::platform::detail

using namespace kavro::platform;
using namespace kavro::platform::detail;

namespace {

POINT PointOf(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

// Shrinks the proposed rectangle by the frame insets to get the client. It clamps so that a window
// smaller than its frame gets an empty client at the inset corner, never an inverted one.
void DefaultNcCalcSize(const Window& w, RECT* r) {
  const RECT in = FrameInsets(w.style, w.ex_style);
  r->left += in.left;
  r->top += in.top;
  r->right -= in.right;
  r->bottom -= in.bottom;
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

LRESULT SysCommand(HWND hwnd, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  // The low four bits of wp carry extra data, such as the dragged edge for SC_SIZE, so the command
  // is compared with them masked off.
  const UINT command = static_cast<UINT>(wp) & 0xFFF0;
  switch (command) {
    case SC_MOVE:
    case SC_SIZE: {
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) return 0;
      // SC_SIZE on a window without WS_THICKFRAME goes ahead only when the low bits carry a
      // nonzero edge.
      if (command == SC_SIZE && !(w->style & WS_THICKFRAME) && (static_cast<UINT>(wp) & 0xF) == 0) return 0;
      POINT start = PointOf(lp);
      // A zero lp is taken as no position given, so the loop starts at the cursor's current
      // position.
      if (lp == 0) GetCursorPos(&start);
      RunMoveSizeLoop(hwnd, static_cast<UINT>(wp), start);
      return 0;
    }
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case SC_CLOSE:
      SendMessageW(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MOUSEMENU:
    case SC_KEYMENU: {
      POINT at = PointOf(lp);
      // Without a position, the menu opens at the window's left edge, level with the client's top.
      if (lp == 0) at = {w->window.left, w->client.top};
      ShowSystemMenu(hwnd, at);
      return 0;
    }
    default:
      return 0;
  }
}

// Turns a press on a frame part (the hit-test code in wp) into the matching WM_SYSCOMMAND. A
// window procedure that handles WM_SYSCOMMAND therefore also sees mouse-driven moves and sizes.
// Caption boxes are tracked by TrackCaptionBox instead.
LRESULT NcButtonDown(HWND hwnd, WPARAM wp, LPARAM lp) {
  const LRESULT code = static_cast<LRESULT>(wp);
  switch (code) {
    case HTCAPTION:
      SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lp);
      return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // The offset from HTLEFT plus one encodes the dragged edge in SC_SIZE's low bits. SysCommand
      // passes the whole wp on to the move-size loop.
      SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(code - HTLEFT + 1), lp);
      return 0;
    case HTSYSMENU:
      SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lp);
      return 0;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
      TrackCaptionBox(hwnd, code);
      return 0;
    default:
      return 0;
  }
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wp, LPARAM lp) {
  Window* w = Find(hwnd);
  // A child first asks its parent, which may set the cursor for it.
  if (w->parent && SendMessageW(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
  // Nothing is set here. The result is TRUE only over the client area of a window whose class has
  // a cursor.
  return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))) == HTCLIENT && w->cls->cursor ? TRUE : FALSE;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto hold = Hold(hwnd);
  // A window that Hold cannot find answers 0 to every message.
  if (!hold) return 0;
  Window* w = hold.get();
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      // An integer-resource name is not text, so only a real string becomes the window text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      // Only rgrc[0], the proposed window rectangle, is turned into the client rectangle; a null
      // lp is ignored.
      if (lp) DefaultNcCalcSize(*w, &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0]);
      return 0;
    case WM_NCHITTEST:
      return DefaultHitTest(*w, PointOf(lp));
    case WM_NCLBUTTONDOWN:
      return NcButtonDown(hwnd, wp, lp);
    case WM_NCLBUTTONDBLCLK:
      // Double-clicking the caption restores a maximised or minimised window and maximises any
      // other. Double-clicking the system menu icon closes the window.
      if (static_cast<LRESULT>(wp) == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessageW(hwnd, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lp);
      if (static_cast<LRESULT>(wp) == HTSYSMENU && (w->style & WS_SYSMENU))
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, wp, lp);
    case WM_SYSKEYDOWN:
      // Bit 29 of lp is set when Alt is held, so only Alt+F4 closes. It closes the root ancestor
      // even when a child has focus. Posting lets the key message finish first.
      if (static_cast<int>(wp) == VK_F4 && (lp & (1L << 29)))
        PostMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      // A null lp clears the text; observers are told after the new text is stored.
      w->text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
      w->frame_dirty = true;
      Notify([&](WindowObserver& o) { o.OnTextChanged(hwnd); });
      return TRUE;
    case WM_GETTEXT: {
      // wp is the buffer size in characters, including the terminator, so at most wp - 1 are
      // copied. For "Hello" with wp 4, "Hel" is written and 3 is returned. A wp of 0 leaves no
      // room even for the terminator.
      if (!lp || wp == 0) return 0;
      auto* out = reinterpret_cast<LPWSTR>(lp);
      const std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(wp) - 1);
      std::copy_n(w->text.data(), n, out);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      // Sizable windows keep to their minimum tracking size.
      if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && !(pos->flags & SWP_NOSIZE)) {
        MINMAXINFO info;
        FillMinMaxInfo(*w, &info);
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        pos->cx = std::max(pos->cx, static_cast<int>(info.ptMinTrackSize.x));
        pos->cy = std::max(pos->cy, static_cast<int>(info.ptMinTrackSize.y));
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      const POINT origin = PositionOrigin(*w);
      // WM_MOVE carries the client's top-left relative to PositionOrigin, packed into two 16-bit
      // words.
      if (!(pos->flags & SWP_NOCLIENTMOVE))
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left - origin.x, w->client.top - origin.y));
      // The WM_MOVE handler may destroy the window, so the record is looked up again before
      // WM_SIZE. The size kind follows the current minimise and maximise style.
      if ((w = Find(hwnd)) && !(pos->flags & SWP_NOCLIENTSIZE)) {
        const WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(Width(w->client), Height(w->client)));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // On activation while not minimised (high word zero), focus moves to the window unless it or
      // a descendant already holds it.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
        HWND focus = GetFocus();
        if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
      }
      return 0;
    case WM_NCACTIVATE:
      w->frame_dirty = true;
      return TRUE;
    case WM_MOUSEACTIVATE:
      // A child asks its parent first; a nonzero answer from the parent wins, otherwise the click
      // activates.
      if (w->parent) {
        const LRESULT r = SendMessageW(w->parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      return SetCursorDefault(hwnd, wp, lp);
    case WM_PAINT: {
      const auto& hooks = S().paint_hooks;
      // Nothing is drawn. The pending paint is ended through an empty begin/end pair when both
      // hooks exist, or else through TakePendingPaint.
      if (hooks.begin && hooks.end) {
        HDC dc = hooks.begin(hwnd);
        hooks.end(hwnd, dc);
      } else {
        TakePendingPaint(hwnd);
      }
      return 0;
    }
    case WM_ERASEBKGND: {
      const auto& fill = S().paint_hooks.fill;
      // Erasing needs a class background brush, a DC in wp and a fill hook. Without any of them,
      // FALSE reports that nothing was erased.
      if (!w->cls->background || !wp || !fill) return FALSE;
      fill(reinterpret_cast<HDC>(wp), RECT{0, 0, Width(w->client), Height(w->client)}, w->cls->background);
      return TRUE;
    }
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wp);
      // The low word of lp is the redraw flag; when it is set, the whole window is invalidated and
      // erased.
      if (LOWORD(static_cast<DWORD_PTR>(lp))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      // Any wp other than ICON_BIG selects the small icon slot, and the previous icon in that slot
      // is returned.
      HICON& slot = wp == ICON_BIG ? w->icon_big : w->icon_small;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lp);
      w->frame_dirty = true;
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wp == ICON_BIG ? w->icon_big : w->icon_small);
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(w->cls->icon);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return 0;  // the drawing layer supplies system brushes
    default:
      return 0;
  }
}
