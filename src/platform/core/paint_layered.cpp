// Invalidation state, window pixels, layered-window attributes, observers and
// the framework hooks; the reset used between tests.
#include <algorithm>
#include <utility>

#include "platform/core/window_state.h"

using namespace kavro::platform;
using namespace kavro::platform::detail;

namespace {

// Bounding box of two rectangles, an empty one yielding the other: {0,0,10,10} with {20,20,30,30}
// gives {0,0,30,30}, so the gap between them also counts as needing paint.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Overlap of two rectangles; when they do not overlap the result is the all-zero RECT.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? RECT{} : r;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // Rectangles are clipped to the client area, so with a 100 by 50 client {-10,20,30,80} adds
  // {0,20,30,50}; a null rectangle adds all of it.
  const RECT all{0, 0, Width(w->client), Height(w->client)};
  const RECT add = rect ? Intersect(*rect, all) : all;
  w->update = Union(w->update, add);
  // Erase only accumulates here; only validation or TakePendingPaint clears it.
  if (erase) w->erase = true;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->update = {};
    w->erase = false;
    return TRUE;
  }
  // A bounding-box update region: only a rectangle covering it validates it.
  const RECT& u = w->update;
  if (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom) {
    w->update = {};
    w->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  // The erase argument is ignored, and the rectangle is copied out even when it is empty.
  return IsEmpty(w->update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // The flag is cleared before the send so that a nested UpdateWindow does not paint the frame
  // twice.
  if (w->frame_dirty && (w->style & WS_VISIBLE)) {
    w->frame_dirty = false;
    SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  }
  // The handler may destroy the window, so the record is looked up again before each use.
  if ((w = Find(hwnd)) && !IsEmpty(w->update) && IsWindowVisible(hwnd)) {
    SendMessageW(hwnd, WM_PAINT, 0, 0);
    // Cleared even if the handler did not validate, so one call paints once.
    if ((w = Find(hwnd))) w->update = {};
  }
  return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  Window* w = Find(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED)) return FALSE;
  w->key = key;
  w->alpha = alpha;
  // Setting these attributes ends per-pixel-alpha mode, which lets GetLayeredWindowAttributes
  // answer again.
  w->layered_flags = flags & (LWA_COLORKEY | LWA_ALPHA);
  w->per_pixel_alpha = false;
  Notify([&](WindowObserver& o) { o.OnLayeredChanged(hwnd); });
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  Window* w = Find(hwnd);
  if (!w || !(w->ex_style & WS_EX_LAYERED) || w->per_pixel_alpha) return FALSE;
  if (key) *key = w->key;
  if (alpha) *alpha = w->alpha;
  if (flags) *flags = w->layered_flags;
  return TRUE;
}

namespace kavro::platform {

// Hands over the accumulated region and erase flag and clears both, so each invalidation is
// delivered once; an unknown handle gives a default PendingPaint.
PendingPaint TakePendingPaint(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return {};
  PendingPaint p{w->update, w->erase};
  w->update = {};
  w->erase = false;
  return p;
}

void SetPaintHooks(PaintHooks hooks) { S().paint_hooks = std::move(hooks); }
bool HasPaintHooks() {
  const PaintHooks& h = S().paint_hooks;
  return h.begin && h.end && h.fill;
}
void HookNextWindowCreation(std::function<void(HWND)> hook) { S().creation_hook = std::move(hook); }

void AddWindowObserver(WindowObserver* observer) {
  // Null and repeated observers are ignored, so each observer hears an event once.
  if (observer && std::find(S().observers.begin(), S().observers.end(), observer) == S().observers.end())
    S().observers.push_back(observer);
}

void RemoveWindowObserver(WindowObserver* observer) {
  auto& list = S().observers;
  list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

std::vector<HWND> TopLevelWindowsInZOrder() { return S().top_level; }

PixelBuffer* WindowPixels(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? &w->pixels : nullptr;
}

void NotifyPixelsChanged(HWND hwnd, const RECT& changed) {
  if (!Find(hwnd)) return;
  Notify([&](WindowObserver& o) { o.OnPixelsChanged(hwnd, changed); });
}

void SetPerPixelAlpha(HWND hwnd, bool per_pixel) {
  Window* w = Find(hwnd);
  if (!w) return;
  w->per_pixel_alpha = per_pixel;
  Notify([&](WindowObserver& o) { o.OnLayeredChanged(hwnd); });
}

bool HasPerPixelAlpha(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->per_pixel_alpha;
}

void SetNativeContent(HWND hwnd, bool native) {
  if (Window* w = Find(hwnd)) w->native_content = native;
}

bool HasNativeContent(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && w->native_content;
}

void ResetWindowManager() {
  // Observers are cleared first so that destroying the windows below notifies none of them.
  S().observers.clear();
  ResetQueue();
  // A copy is walked because destruction changes the list; the queue is reset before and after,
  // dropping both the messages already pending and those posted while destroying.
  for (HWND h : std::vector<HWND>(S().top_level)) DestroyWindow(h);
  ResetQueue();
  ResetInput();
  ResetDialogs();
  ResetMenus();
  ResetCommonControls();
  auto& s = S();
  s.windows.clear();
  s.top_level.clear();
  s.active = s.focus = s.capture = nullptr;
  s.cursor = {};
  s.screen = ScreenConfig{};
  s.creation_hook = nullptr;
  s.paint_hooks = PaintHooks{};
}

}  // namespace kavro::platform
