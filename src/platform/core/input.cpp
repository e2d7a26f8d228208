// Pointer and keyboard input: injection, the window under a point, capture,
// double clicks, key state and mouse tracking (hover and leave).
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/core/window_state.h"

namespace kavro::platform::detail {
namespace {

// One outstanding TrackMouseEvent request, for a single window. hover_due at its maximum means no
// hover is pending, and anchor is where the hover countdown last restarted.
struct Tracking {
  HWND hwnd = nullptr;
  DWORD flags = 0;  // TME_HOVER | TME_LEAVE still outstanding
  UINT hover_ms = 400;
  std::uint64_t hover_due = std::numeric_limits<std::uint64_t>::max();
  POINT anchor{};
};

// `down` is indexed by virtual-key code 0 to 255. last_mouse_window and last_was_client record the
// target of the latest pointer event, which TrackMouseEvent uses to decide whether the pointer is
// over a window. The press fields keep the previous press for double-click detection.
struct InputState {
  bool down[256] = {};
  Tracking tracking;
  HWND last_mouse_window = nullptr;
  bool last_was_client = false;
  // The last press, for double clicks.
  HWND press_window = nullptr;
  bool press_client = false;
  std::uint64_t press_time = 0;
  POINT press_pt{};
  bool press_valid = false;
};

InputState& I() {
  static InputState state;
  return state;
}

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// Repacks a COLORREF into the 0x00RRGGBB layout of the pixel buffers. For example, RGB(1,2,3)
// becomes 0x010203.
std::uint32_t KeyPixel(COLORREF key) {
  return (static_cast<std::uint32_t>(GetRValue(key)) << 16) | (static_cast<std::uint32_t>(GetGValue(key)) << 8) |
         GetBValue(key);
}

// Walks down from `top` through the visible children under `pt`, topmost
// first at each level, calling `visit` for each until it returns true.
template <class Visit>
void ForChildrenAt(const Window& top, POINT pt, Visit visit) {
  // At each level only the first child whose window rectangle contains `pt` is visited and then
  // descended into. The walk ends when no child at the current level contains the point.
  const Window* w = &top;
  for (bool descended = true; descended;) {
    descended = false;
    for (HWND c : w->children) {
      const Window* cw = Find(c);
      if (!cw || !(cw->style & WS_VISIBLE) || !PtIn(cw->window, pt)) continue;
      if (visit(*cw)) return;
      w = cw;
      descended = true;
      break;
    }
  }
}

// The pixel the screen shows at `pt` for a top-level window: the deepest
// visible child with a painted (non-zero alpha) pixel there, else its own.
std::uint32_t ComposedPixel(const Window& top, POINT pt) {
  // Starts with the top level's own pixel (0 outside its buffer). Every deeper child on the path
  // with non-zero alpha there overwrites it, so the deepest painted child wins. The visitor
  // returns false so the whole path is walked.
  std::uint32_t pixel = 0;
  const int x = pt.x - top.window.left, y = pt.y - top.window.top;
  if (top.pixels.Contains(x, y)) pixel = top.pixels.At(x, y);
  ForChildrenAt(top, pt, [&](const Window& cw) {
    const int cx = pt.x - cw.window.left, cy = pt.y - cw.window.top;
    if (cw.pixels.Contains(cx, cy) && (cw.pixels.At(cx, cy) >> 24) != 0) pixel = cw.pixels.At(cx, cy);
    return false;
  });
  return pixel;
}

// Whether a visible child at `pt` (at any depth) has a native widget over its
// client area there.
bool UnderNativeContent(const Window& top, POINT pt) {
  bool native = false;
  // The assignment inside the return stops the walk at the first child on the path that has native
  // content over its client area, leaving `native` true. If no child matches, the last value is
  // false.
  ForChildrenAt(top, pt, [&](const Window& cw) { return native = cw.native_content && PtIn(cw.client, pt); });
  return native;
}

// Only layered windows let a point through, and WS_EX_TRANSPARENT ones always do. Native content
// always blocks. The colour key compare ignores the alpha byte: with key RGB(255,0,255), a
// composed pixel 0x80FF00FF has low bits 0xFF00FF and passes.
bool SeeThrough(const Window& w, POINT pt) {
  if (!(w.ex_style & WS_EX_LAYERED)) return false;
  if (w.ex_style & WS_EX_TRANSPARENT) return true;
  if (UnderNativeContent(w, pt)) return false;
  const std::uint32_t pixel = ComposedPixel(w, pt);
  if ((w.layered_flags & LWA_COLORKEY) && (pixel & 0x00FFFFFFu) == KeyPixel(w.key)) return true;
  if (w.per_pixel_alpha && (pixel >> 24) == 0) return true;
  return false;
}

// Searches `list` (topmost first) for the window that takes a point.
bool HitIn(const std::vector<HWND>& list, POINT pt, HitResult* out) {
  // Children are searched before the window itself is asked, so the deepest child that takes the
  // point wins. A disabled child is skipped so that its parent answers. The child list is copied
  // because a WM_NCHITTEST handler could change the vector being iterated.
  for (HWND h : list) {
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE) || !PtIn(w->window, pt)) continue;
    if (w->parent && (w->style & WS_DISABLED)) continue;  // the parent takes it
    if (PtIn(w->client, pt) && HitIn(std::vector<HWND>(w->children), pt, out)) return true;
    const LRESULT code = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    // A window answering HTTRANSPARENT, or one destroyed by its handler, lets the search go on to
    // the next sibling.
    if (code == HTTRANSPARENT || !Find(h)) continue;
    *out = HitResult{h, code, false};
    return true;
  }
  return false;
}

// Only the left and right buttons, Shift and Control reach wParam. Other held keys are not
// reported.
WPARAM KeyFlags() {
  auto& in = I();
  WPARAM flags = 0;
  if (in.down[VK_LBUTTON]) flags |= MK_LBUTTON;
  if (in.down[VK_RBUTTON]) flags |= MK_RBUTTON;
  if (in.down[VK_SHIFT]) flags |= MK_SHIFT;
  if (in.down[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

// Tracking ends when the pointer reaches another window or leaves the client area, and
// WM_MOUSELEAVE is posted at the front of the queue if leave was requested. Inside the window,
// moving more than 2 pixels from the anchor on either axis restarts hover. Example: anchor
// (100,100) and hover_ms 400, then (103,100) at time 1000 gives due 1400, and (102,101) later
// changes nothing.
void UpdateTracking(HWND target, bool client, POINT pt, std::uint64_t now) {
  auto& t = I().tracking;
  if (!t.hwnd) return;
  const bool nonclient_tracking = false;
  if (target != t.hwnd || client == nonclient_tracking) {
    if (t.flags & TME_LEAVE) PostAtFront(MSG{t.hwnd, WM_MOUSELEAVE, 0, 0, static_cast<DWORD>(now), pt});
    t = Tracking{};
    return;
  }
  if ((t.flags & TME_HOVER) && (std::abs(pt.x - t.anchor.x) > 2 || std::abs(pt.y - t.anchor.y) > 2)) {
    t.anchor = pt;
    t.hover_due = now + t.hover_ms;
  }
}

// The key message for `target` once the key state has been updated.
MSG KeyMessage(HWND target, int vk, bool down, bool was_down, DWORD time) {
  // Alt held, or F10 or Alt itself, gives the system variants. lParam carries a repeat count of 1,
  // bit 30 for the previous state, bit 31 on release and bit 29 while Alt is down. Releasing A
  // without Alt gives 0xC0000001.
  const bool sys = I().down[VK_MENU] || vk == VK_F10 || vk == VK_MENU;
  const UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;
  if (was_down) lp |= 1L << 30;
  if (!down) lp |= (1L << 30) | (1L << 31);
  if (I().down[VK_MENU]) lp |= 1L << 29;
  return MSG{target, msg, static_cast<WPARAM>(vk), lp, time, S().cursor};
}

}  // namespace

// Walks a copy of top_level and skips windows that are hidden, minimized, not under the point or
// see-through there. A disabled top level blocks the point, returning HTNOWHERE flagged as blocked
// instead of passing it to windows beneath. If every part of a window answers HTTRANSPARENT, the
// search moves on to the next top level.
HitResult HitTestScreen(POINT pt) {
  for (HWND h : std::vector<HWND>(S().top_level)) {
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || !PtIn(w->window, pt)) continue;
    if (SeeThrough(*w, pt)) continue;
    if (w->style & WS_DISABLED) return HitResult{h, HTNOWHERE, true};
    HitResult r;
    if (HitIn({h}, pt, &r)) return r;
  }
  return HitResult{};
}

// Returns false when the event produces no message. Key events always update the key state, even
// when they are dropped for lack of a target or because the target's root is disabled, as it is
// under a message box.
bool ConvertInput(const InputEvent& event, std::uint64_t now, MSG* out) {
  auto& in = I();
  const DWORD time = static_cast<DWORD>(now);
  if (event.kind == InputEvent::Kind::kKeyDown || event.kind == InputEvent::Kind::kKeyUp) {
    const bool down = event.kind == InputEvent::Kind::kKeyDown;
    const int vk = event.vk & 0xFF;
    const bool was_down = in.down[vk];
    in.down[vk] = down;
    HWND target = S().focus ? S().focus : S().active;
    if (!target || !IsWindowEnabled(GetAncestor(target, GA_ROOT))) return false;
    *out = KeyMessage(target, vk, down, was_down, time);
    return true;
  }

  // The cursor and button state change before hit testing, so KeyFlags already reflects this
  // event. Any button other than left counts as right.
  S().cursor = event.pt;
  const int vk_button = event.button == MouseButton::kLeft ? VK_LBUTTON : VK_RBUTTON;
  if (event.kind == InputEvent::Kind::kDown) in.down[vk_button] = true;
  if (event.kind == InputEvent::Kind::kUp) in.down[vk_button] = false;

  HitResult hit;
  // While a known window holds capture, every pointer event goes to it as a client event, wherever
  // the pointer is.
  if (HWND capture = S().capture; capture && Find(capture)) {
    hit = HitResult{capture, HTCLIENT, false};
  } else {
    hit = HitTestScreen(event.pt);
  }
  // Clearing last_mouse_window here makes a later TrackMouseEvent report leave at once.
  if (!hit.hwnd || hit.blocked) {
    UpdateTracking(nullptr, false, event.pt, now);
    in.last_mouse_window = nullptr;
    return false;
  }
  const bool client = hit.code == HTCLIENT;
  UpdateTracking(hit.hwnd, client, event.pt, now);
  in.last_mouse_window = hit.hwnd;
  in.last_was_client = client;

  UINT msg = 0;
  switch (event.kind) {
    case InputEvent::Kind::kMove:
      msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
      break;
    case InputEvent::Kind::kDown: {
      const bool left = event.button == MouseButton::kLeft;
      msg = client ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN) : (left ? WM_NCLBUTTONDOWN : WM_NCRBUTTONDOWN);
      const Window* w = Find(hit.hwnd);
      // Non-client areas always accept double clicks. Client areas accept them only when the class
      // has CS_DBLCLKS.
      const bool accepts_double = !client || (w->cls->style & CS_DBLCLKS);
      // The press must hit the same window and area within the double-click time, and lie within
      // half the double-click rectangle on each axis. A width of 4 allows an x difference of 2.
      const bool is_double = in.press_valid && in.press_window == hit.hwnd && in.press_client == client &&
                             now - in.press_time <= GetDoubleClickTime() &&
                             std::abs(event.pt.x - in.press_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                             std::abs(event.pt.y - in.press_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // A double click uses up the stored press, so a third press starts a new pair. Right presses
      // and refused doubles become the new stored press instead.
      if (is_double && accepts_double && left) {
        msg = client ? WM_LBUTTONDBLCLK : WM_NCLBUTTONDBLCLK;
        in.press_valid = false;
      } else {
        in.press_valid = true;
        in.press_window = hit.hwnd;
        in.press_client = client;
        in.press_time = now;
        in.press_pt = event.pt;
      }
      // A press activates the window's top level.
      HWND top = GetAncestor(hit.hwnd, GA_ROOT);
      // Activation is skipped under capture, for an already active root, and for WS_EX_NOACTIVATE.
      // MA_NOACTIVATE suppresses it, and MA_ACTIVATEANDEAT activates but drops the press, as does
      // the target's destruction.
      if (!S().capture && top != S().active && !(Find(top)->ex_style & WS_EX_NOACTIVATE)) {
        const LRESULT how = SendMessageW(hit.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                         MAKELPARAM(static_cast<int>(hit.code), static_cast<int>(msg)));
        if (how != MA_NOACTIVATE && Find(top)) SetActiveWindow(top);
        if (how == MA_ACTIVATEANDEAT || !Find(hit.hwnd)) return false;
      }
      break;
    }
    case InputEvent::Kind::kUp:
      msg = client ? (event.button == MouseButton::kLeft ? WM_LBUTTONUP : WM_RBUTTONUP)
                   : (event.button == MouseButton::kLeft ? WM_NCLBUTTONUP : WM_NCRBUTTONUP);
      break;
    default:
      return false;
  }
  // WM_SETCURSOR goes out for moves and presses without capture. A handler that destroys the
  // target drops the event.
  if (!S().capture && event.kind != InputEvent::Kind::kUp) {
    SendMessageW(hit.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit.hwnd),
                 MAKELPARAM(static_cast<int>(hit.code), static_cast<int>(msg)));
    if (!Find(hit.hwnd)) return false;
  }
  // Client messages get client coordinates and key flags, and non-client ones get the hit-test
  // code and screen coordinates.
  if (client) {
    POINT p = event.pt;
    ScreenToClient(hit.hwnd, &p);
    *out = MSG{hit.hwnd, msg, KeyFlags(), MAKELPARAM(p.x, p.y), time, event.pt};
  } else {
    *out = MSG{hit.hwnd, msg, static_cast<WPARAM>(hit.code), MAKELPARAM(event.pt.x, event.pt.y), time, event.pt};
  }
  return true;
}

// Gives kNever when no hover is outstanding.
std::uint64_t NextHoverDue() {
  const auto& t = I().tracking;
  return (t.hwnd && (t.flags & TME_HOVER)) ? t.hover_due : kNever;
}

// Hover fires once. The tracking record survives while a leave request remains, and the position
// is the current cursor in client coordinates.
bool FireDueHover(std::uint64_t now) {
  auto& t = I().tracking;
  if (!t.hwnd || !(t.flags & TME_HOVER) || t.hover_due > now) return false;
  t.flags &= ~TME_HOVER;  // one notification per request
  POINT p = S().cursor;
  ScreenToClient(t.hwnd, &p);
  PostMessageW(t.hwnd, WM_MOUSEHOVER, KeyFlags(), MAKELPARAM(p.x, p.y));
  if (!t.flags) t = Tracking{};
  return true;
}

// Tracking is dropped without posting WM_MOUSELEAVE, and a stored press for the window can no
// longer start a double click.
void ForgetWindowInInput(HWND hwnd) {
  auto& in = I();
  if (in.tracking.hwnd == hwnd) in.tracking = Tracking{};
  if (in.last_mouse_window == hwnd) in.last_mouse_window = nullptr;
  if (in.press_window == hwnd) in.press_valid = false;
}

// Replaces the whole state, so every key reads as released and no tracking or press remains.
void ResetInput() { I() = InputState{}; }

}  // namespace kavro::platform::detail

using namespace kavro::platform;
using namespace kavro::platform::detail;

// TME_QUERY reports the current tracking whatever window is named. TME_CANCEL clears the given
// bits only when the named window is the tracked one, and succeeds either way.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event) {
  if (!event || event->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  auto& t = I().tracking;
  if (event->dwFlags & TME_QUERY) {
    event->dwFlags = t.flags;
    event->hwndTrack = t.hwnd;
    event->dwHoverTime = t.hover_ms;
    return TRUE;
  }
  if (!Find(event->hwndTrack)) return FALSE;
  if (event->dwFlags & TME_CANCEL) {
    if (t.hwnd == event->hwndTrack) {
      t.flags &= ~(event->dwFlags & (TME_HOVER | TME_LEAVE));
      if (!t.flags) t = Tracking{};
    }
    return TRUE;
  }
  const std::uint64_t now = ClockMs();
  // The pointer counts as over the window only when the latest pointer event hit its client area.
  const bool over = I().last_mouse_window == event->hwndTrack && I().last_was_client;
  if (!over) {
    // The pointer is not over the window: leave is reported at once.
    if (event->dwFlags & TME_LEAVE) PostMessageW(event->hwndTrack, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  // A request for another window discards the old tracking without a leave message, while requests
  // for the same window add their bits.
  if (t.hwnd != event->hwndTrack) t = Tracking{};
  t.hwnd = event->hwndTrack;
  t.flags |= event->dwFlags & (TME_HOVER | TME_LEAVE);
  if (event->dwFlags & TME_HOVER) {
    UINT hover = event->dwHoverTime;
    // HOVER_DEFAULT is replaced by the system hover time before the due time is computed.
    if (hover == HOVER_DEFAULT) SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    t.hover_ms = hover;
    t.hover_due = now + hover;
    t.anchor = S().cursor;
  }
  return TRUE;
}

// Codes outside 0 to 255 read 0. Only the pressed bit 0x8000 is reported, and GetKeyState returns
// the same value.
SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return I().down[vk] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int vk) { return GetAsyncKeyState(vk); }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = S().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  S().cursor = {x, y};
  return TRUE;
}

// For a point over a disabled top level this returns that window, since the blocked result carries
// its handle.
HWND WindowFromPoint(POINT point) { return HitTestScreen(point).hwnd; }

namespace kavro::platform {

void InjectMouseMove(POINT screen) { QueueInput({InputEvent::Kind::kMove, screen}); }
void InjectMouseDown(POINT screen, MouseButton button) { QueueInput({InputEvent::Kind::kDown, screen, button}); }
void InjectMouseUp(POINT screen, MouseButton button) { QueueInput({InputEvent::Kind::kUp, screen, button}); }
// A click queues a press and a release at one point. InjectDoubleClick gives a double-click
// message only if the second press arrives within the double-click time.
void InjectClick(POINT screen) {
  InjectMouseDown(screen);
  InjectMouseUp(screen);
}
void InjectDoubleClick(POINT screen) {
  InjectClick(screen);
  InjectClick(screen);
}
// The point and button fields are not read by the key branch of ConvertInput.
void InjectKeyDown(int vk) { QueueInput({InputEvent::Kind::kKeyDown, {}, MouseButton::kLeft, vk}); }
void InjectKeyUp(int vk) { QueueInput({InputEvent::Kind::kKeyUp, {}, MouseButton::kLeft, vk}); }
void InjectKey(int vk) {
  InjectKeyDown(vk);
  InjectKeyUp(vk);
}

// Updates the key state as ConvertInput does and builds the same key message for `focus`. It
// returns true only when a filter is installed and accepts that message, and the root window's
// enabled state is not checked.
bool OfferKeyToPreTranslation(HWND focus, int vk, bool down) {
  if (!Find(focus)) return false;
  vk &= 0xFF;
  const bool was_down = I().down[vk];
  I().down[vk] = down;
  MSG msg = KeyMessage(focus, vk, down, was_down, static_cast<DWORD>(ClockMs()));
  // The filter is read through its setter, put straight back.
  const MessageFilter filter = SetMessageFilter(nullptr);
  SetMessageFilter(filter);
  return filter && filter(msg);
}

}  // namespace kavro::platform
