// The system's move and size loops and the caption-box press: modal loops
// that hold the mouse capture and follow the pointer until the button is
// released, while timers and posted messages keep being dispatched.
#include <algorithm>

#include "platform/core/window_state.h"

namespace kavro::platform::detail {
namespace {

bool IsMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Runs `on_input` for each mouse or key message until it returns false;
// everything else is dispatched as usual.
void TrackLoop(HWND hwnd, const std::function<bool(const MSG&)>& on_input) {
  bool done = false;
  SetCapture(hwnd);
  PushLoopHandler([&](MSG& msg) {
    if (done) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      return;
    }
    if (IsMouse(msg.message) || IsKey(msg.message)) {
      if (!on_input(msg)) done = true;
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  });
  while (!done && IsWindow(hwnd) && GetCapture() == hwnd) {
    MSG msg;
    if (TakeMessage(&msg, nullptr, 0, 0, true)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      HandleWithInnermostLoop(msg);
      continue;
    }
    if (!WaitForNextEvent()) break;
  }
  PopLoopHandler();
  if (GetCapture() == hwnd) ReleaseCapture();
}

RECT Track(RECT start, UINT edge, int dx, int dy, const MINMAXINFO& info) {
  RECT r = start;
  if (edge == 0) return Offset(start, dx, dy);
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, std::max(lo, hi))); };
  if (left) r.left = r.right - clamp(Width(start) - dx, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
  if (right) r.right = r.left + clamp(Width(start) + dx, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
  if (top) r.top = r.bottom - clamp(Height(start) - dy, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
  if (bottom) r.bottom = r.top + clamp(Height(start) + dy, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
  return r;
}

}  // namespace

void RunMoveSizeLoop(HWND hwnd, UINT command, POINT start) {
  Window* w = Find(hwnd);
  if (!w) return;
  const bool moving = (command & 0xFFF0) == SC_MOVE;
  const UINT edge = moving ? 0 : (command & 0xF);
  // A drag (the command names the caption or an edge) follows a press that
  // is still held; once the button is up there is nothing to drag, so the
  // loop does not start and later pointer moves do not carry the window.
  const bool drag = (command & 0xF) != 0;
  if (drag && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
  MINMAXINFO info;
  FillMinMaxInfo(*w, &info);
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (!(w = Find(hwnd))) return;
  const RECT origin_rect = w->window;
  const POINT origin = PositionOrigin(*w);
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);

  auto apply = [&](RECT r) {
    SendMessageW(hwnd, moving ? WM_MOVING : WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
    if (!IsWindow(hwnd)) return;
    SetWindowPosInternal(hwnd, nullptr, r.left - origin.x, r.top - origin.y, Width(r), Height(r),
                         SWP_NOZORDER | SWP_NOACTIVATE | (moving ? static_cast<UINT>(SWP_NOSIZE) : 0u));
  };
  TrackLoop(hwnd, [&](const MSG& msg) {
    // Minimised, maximised or hidden meanwhile (by a posted command, say):
    // there is nothing left to move or size.
    if (IsIconic(hwnd) || IsZoomed(hwnd) || !IsWindowVisible(hwnd)) return false;
    switch (msg.message) {
      case WM_MOUSEMOVE:
        apply(Track(origin_rect, edge, msg.pt.x - start.x, msg.pt.y - start.y, info));
        return true;
      case WM_LBUTTONUP:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
        apply(Track(origin_rect, edge, msg.pt.x - start.x, msg.pt.y - start.y, info));
        return false;
      case WM_KEYDOWN:
        if (static_cast<int>(msg.wParam) == VK_ESCAPE) {
          SetWindowPosInternal(hwnd, nullptr, origin_rect.left - origin.x, origin_rect.top - origin.y,
                               Width(origin_rect), Height(origin_rect), SWP_NOZORDER | SWP_NOACTIVATE);
          return false;
        }
        return !(static_cast<int>(msg.wParam) == VK_RETURN);
      default:
        return true;
    }
  });
  if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void TrackCaptionBox(HWND hwnd, LRESULT code) {
  bool release_inside = false;
  TrackLoop(hwnd, [&](const MSG& msg) {
    if (msg.message != WM_LBUTTONUP) return true;
    release_inside = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(msg.pt.x, msg.pt.y)) == code;
    return false;
  });
  if (!release_inside || !IsWindow(hwnd)) return;
  WPARAM command = SC_CLOSE;
  if (code == HTMINBUTTON) command = SC_MINIMIZE;
  if (code == HTMAXBUTTON) command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessageW(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(GetMessagePos() & 0xFFFF, GetMessagePos() >> 16));
}

}  // namespace kavro::platform::detail
