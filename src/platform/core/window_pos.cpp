// Window geometry: the standard frame, moving and sizing with their messages,
// z-order, and coordinate mapping.
#include <algorithm>

#include "platform/core/window_state.h"

namespace kavro::platform::detail {

// The frame kinds take precedence in the order thick, dialog, thin border; client and static edges
// add to that, and the caption height adds to the top inset only when both caption bits are set.
RECT FrameInsets(DWORD style, DWORD ex_style) {
  int border = 0;
  if (style & WS_THICKFRAME) {
    border = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
    border = GetSystemMetrics(SM_CXFIXEDFRAME);
  } else if (style & WS_BORDER) {
    border = GetSystemMetrics(SM_CXBORDER);
  }
  if (ex_style & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
  if (ex_style & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
  RECT insets{border, border, border, border};
  if ((style & WS_CAPTION) == WS_CAPTION)
    insets.top += GetSystemMetrics((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  return insets;
}

namespace {

// Rectangles are in screen coordinates, so a shift of a window's client area must move every
// descendant by the same delta, recursively.
void OffsetDescendants(Window& w, int dx, int dy) {
  for (HWND c : w.children) {
    Window* cw = Find(c);
    if (!cw) continue;
    cw->window = Offset(cw->window, dx, dy);
    cw->client = Offset(cw->client, dx, dy);
    cw->normal = Offset(cw->normal, dx, dy);
    OffsetDescendants(*cw, dx, dy);
  }
}

// Invalidates the whole client area, in client coordinates, and requests erase and frame drawing,
// for the window and all descendants.
void MarkAllDirty(Window& w) {
  w.update = {0, 0, Width(w.client), Height(w.client)};
  w.erase = true;
  w.frame_dirty = true;
  for (HWND c : w.children)
    if (Window* cw = Find(c)) MarkAllDirty(*cw);
}

bool IsTopmost(HWND h) {
  Window* w = Find(h);
  return w && (w->ex_style & WS_EX_TOPMOST);
}

// HWND_BOTTOM appends; the top markers or an `after` not in the list put the child at the front;
// otherwise it goes just below `after`. Topmost markers set no style on children.
void PlaceChild(Window& w, HWND after) {
  Window* p = Find(w.parent);
  auto& list = p->children;
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
  if (after == HWND_BOTTOM) {
    list.push_back(w.handle);
    return;
  }
  auto it = std::find(list.begin(), list.end(), after);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || it == list.end()) {
    list.insert(list.begin(), w.handle);
  } else {
    list.insert(it + 1, w.handle);
  }
}

// HWND_TOPMOST and HWND_NOTOPMOST change the style before raising, so the raise lands in the new
// band. An explicit `after` places the window just below it, and one not in the list puts it at
// the bottom.
void PlaceTopLevel(Window& w, HWND after) {
  auto& list = S().top_level;
  if (after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST) w.ex_style &= ~WS_EX_TOPMOST;
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    RaiseTopLevel(w.handle);
    return;
  }
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
  auto it = after == HWND_BOTTOM ? list.end() : std::find(list.begin(), list.end(), after);
  list.insert(it == list.end() ? list.end() : it + 1, w.handle);
}

}  // namespace

// Raises a top-level window to the top of its band (topmost or not), with the
// windows it owns kept above it.
void RaiseTopLevel(HWND hwnd) {
  auto& list = S().top_level;
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  auto pos = list.begin();
  if (!IsTopmost(hwnd))
    while (pos != list.end() && IsTopmost(*pos)) ++pos;
  list.insert(pos, hwnd);
  // Owned windows are raised in reverse of their order, keeping that order above the owner: owned
  // [A, B] raises B, then A, leaving A, B, owner from the top. Each recursive raise also lifts
  // that window's own owned windows.
  std::vector<HWND> owned;
  for (HWND h : list)
    if (Window* o = Find(h); o && o->owner == hwnd) owned.push_back(h);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) RaiseTopLevel(*it);
}

// Positions are relative to the parent's client area. Steps run in order: WM_WINDOWPOSCHANGING,
// which may edit the request, geometry with WM_NCCALCSIZE, z-order, show or hide, activation,
// WM_WINDOWPOSCHANGED, then observers. The hold keeps the record alive if a handler destroys it,
// and each dead check then returns FALSE.
BOOL SetWindowPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto hold = Hold(hwnd);
  if (!hold) return FALSE;
  Window* w = hold.get();
  const POINT origin = PositionOrigin(*w);
  const RECT current = Offset(w->window, -origin.x, -origin.y);
  WINDOWPOS pos{hwnd, after, x, y, cx, cy, flags};
  // SWP_NOMOVE and SWP_NOSIZE fill in the current values, so the message and the comparisons below
  // see a complete request.
  if (flags & SWP_NOMOVE) pos.x = current.left, pos.y = current.top;
  if (flags & SWP_NOSIZE) pos.cx = Width(current), pos.cy = Height(current);
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->dead) return FALSE;
  }
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
  const RECT next{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  const bool moved = next.left != current.left || next.top != current.top;
  const bool sized = Width(next) != Width(current) || Height(next) != Height(current);
  const RECT old_window = w->window;
  const RECT old_client = w->client;

  if (moved || sized || (pos.flags & SWP_FRAMECHANGED)) {
    w->window = Offset(next, origin.x, origin.y);
    if (w->style & WS_MINIMIZE) {
      // A minimized window gets an empty client rectangle at its top-left, without WM_NCCALCSIZE.
      w->client = {w->window.left, w->window.top, w->window.left, w->window.top};
    } else {
      NCCALCSIZE_PARAMS params;
      // All three rectangles are parent-relative: the proposed window, the old window and the old
      // client.
      params.rgrc[0] = next;
      params.rgrc[1] = current;
      params.rgrc[2] = Offset(old_client, -origin.x, -origin.y);
      params.lppos = &pos;
      SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
      if (w->dead) return FALSE;
      w->client = Offset(params.rgrc[0], origin.x, origin.y);
    }
    // Descendants follow the client area's movement, which can differ from the window's when the
    // frame changes.
    OffsetDescendants(*w, w->client.left - old_client.left, w->client.top - old_client.top);
    // Pixels are reallocated, and so cleared, only on a size change; a pure move keeps them.
    if (sized) w->pixels = PixelBuffer(Width(w->window), Height(w->window));
    if (sized || (pos.flags & SWP_FRAMECHANGED)) MarkAllDirty(*w);
    // The normal rectangle records only geometry that is neither minimized nor maximized.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->window;
  }

  bool z_changed = false;
  if (!(pos.flags & SWP_NOZORDER)) {
    if (w->parent) {
      PlaceChild(*w, pos.hwndInsertAfter);
    } else {
      PlaceTopLevel(*w, pos.hwndInsertAfter);
    }
    // Set whenever z-order was requested, even if the order came out the same.
    z_changed = true;
  }

  bool shown_changed = false;
  if ((pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    MarkAllDirty(*w);
    shown_changed = true;
  } else if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    w->style &= ~WS_VISIBLE;
    shown_changed = true;
    // Hiding releases capture and clears focus held by the window or any descendant.
    if (S().capture && (S().capture == hwnd || IsChild(hwnd, S().capture))) ReleaseCapture();
    if (S().focus && (S().focus == hwnd || IsChild(hwnd, S().focus))) S().focus = nullptr;
  }

  // Only visible top-level windows are activated, and the record is checked again afterwards.
  if (!(pos.flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE)) SetActiveWindow(hwnd);
  if (w->dead) return FALSE;

  WINDOWPOS changed = pos;
  // A move of 10 pixels with no size change adds SWP_NOSIZE and SWP_NOCLIENTSIZE to the sent
  // flags; SWP_FRAMECHANGED clears both client flags.
  if (w->client.left == old_client.left && w->client.top == old_client.top) changed.flags |= SWP_NOCLIENTMOVE;
  if (Width(w->client) == Width(old_client) && Height(w->client) == Height(old_client))
    changed.flags |= SWP_NOCLIENTSIZE;
  if (pos.flags & SWP_FRAMECHANGED) changed.flags &= ~(SWP_NOCLIENTMOVE | SWP_NOCLIENTSIZE);
  if (!moved) changed.flags |= SWP_NOMOVE;
  if (!sized) changed.flags |= SWP_NOSIZE;
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));

  // Observers are told only after WM_WINDOWPOSCHANGED, and only about what changed.
  if (!(old_window == w->window)) {
    const RECT r = w->window;
    Notify([&](WindowObserver& o) { o.OnWindowRectChanged(hwnd, r); });
  }
  if (shown_changed) {
    const bool visible = (w->style & WS_VISIBLE) != 0;
    Notify([&](WindowObserver& o) { o.OnWindowShown(hwnd, visible); });
  }
  if (z_changed) Notify([&](WindowObserver& o) { o.OnZOrderChanged(); });
  return TRUE;
}

}  // namespace kavro::platform::detail

using namespace kavro::platform::detail;

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  if (!Find(hwnd)) return FALSE;
  return SetWindowPosInternal(hwnd, insert_after, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // Never changes z-order or activation; repaint FALSE adds SWP_NOREDRAW.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// Without SWP_NOACTIVATE, a visible top-level window is activated as well.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w->window;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, Width(w->client), Height(w->client)};
  return TRUE;
}

// The client area's screen position is stored on the record, so mapping is a single offset.
BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = Find(hwnd);
  if (!w || !point) return FALSE;
  point->x += w->client.left;
  point->y += w->client.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = Find(hwnd);
  if (!w || !point) return FALSE;
  point->x -= w->client.left;
  point->y -= w->client.top;
  return TRUE;
}

// A null handle stands for the screen. The return packs dx and dy: from a client area at (100, 50)
// to one at (30, 20) gives dx 70, dy 30. A bad handle returns 0 and leaves the points unchanged.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from) {
    if (!Find(from)) return 0;
    ClientToScreen(from, &a);
  }
  if (to) {
    if (!Find(to)) return 0;
    ClientToScreen(to, &b);
  }
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

// Grows a client rectangle to the window rectangle by the insets FrameInsets computes for the
// style.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD ex_style) {
  if (!rect) return FALSE;
  const RECT in = FrameInsets(style, ex_style);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
