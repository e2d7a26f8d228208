// Window device contexts over the window manager's per-window pixel buffers,
// painting (BeginPaint, EndPaint) and the window manager's paint hooks.
#include "platform/gdi/window_dc.h"

#include <algorithm>
#include <map>

#include "platform/core/messages.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

using namespace kavro::gdi::detail;
namespace platform = kavro::platform;

namespace {

enum class Area { kClient, kWindow };

struct WindowDc {
  HWND hwnd = nullptr;  // null: the screen-compatible context of GetDC(nullptr)
  Area area = Area::kClient;
  RECT limit{};  // client coordinates the context is further clipped to (BeginPaint)
  bool limited = false;
};

std::map<HDC, WindowDc>& Contexts() {
  static std::map<HDC, WindowDc> contexts;
  return contexts;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{};
  return r;
}

RECT Moved(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Where a context of `area` has its origin in the window's buffer, and the
// part of the buffer it may draw on.
struct Placement {
  POINT origin{};
  RECT visible{};
};

Placement PlacementOf(HWND hwnd, const WindowDc& record) {
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  const RECT buffer{0, 0, window.right - window.left, window.bottom - window.top};
  // The pixels of a window updated with UpdateLayeredWindow are what that
  // call gave; painting does not show there (nor overwrite them).
  if (platform::HasPerPixelAlpha(hwnd)) return Placement{POINT{0, 0}, RECT{}};
  if (record.area == Area::kWindow) return Placement{POINT{0, 0}, buffer};
  const POINT origin{client_origin.x - window.left, client_origin.y - window.top};
  RECT visible = Intersect(Moved(client, origin.x, origin.y), buffer);
  if (record.limited) visible = Intersect(visible, Moved(record.limit, origin.x, origin.y));
  return Placement{origin, visible};
}

// Keeps contexts in step with their windows: re-aimed when the window's
// rectangle (and so its buffer and client offset) or its layering changes,
// cut off from the buffer when the window goes away.
class Tracker : public platform::WindowObserver {
 public:
  void OnWindowDestroyed(HWND hwnd) override {
    for (auto& [hdc, record] : Contexts())
      if (record.hwnd == hwnd)
        if (DcObject* dc = FindDc(hdc)) {
          dc->buffer = nullptr;
          dc->visible = RECT{};
        }
  }
  void OnWindowRectChanged(HWND hwnd, const RECT&) override { Reaim(hwnd); }
  void OnLayeredChanged(HWND hwnd) override { Reaim(hwnd); }

 private:
  static void Reaim(HWND hwnd) {
    for (auto& [hdc, record] : Contexts())
      if (record.hwnd == hwnd)
        if (DcObject* dc = FindDc(hdc); dc && dc->buffer) {
          const Placement p = PlacementOf(hwnd, record);
          dc->origin = p.origin;
          dc->visible = p.visible;
        }
  }
};

Tracker& TheTracker() {
  static Tracker tracker;
  return tracker;
}

HDC OpenWindowDc(HWND hwnd, const WindowDc& record) {
  kavro::gdi::InstallWindowPaintHooks();
  if (!hwnd) {
    HDC screen = CreateCompatibleDC(nullptr);
    if (screen) Contexts()[screen] = WindowDc{};
    return screen;
  }
  platform::PixelBuffer* pixels = platform::WindowPixels(hwnd);
  if (!pixels) return nullptr;
  // The observer list is emptied when the window manager is reset.
  platform::AddWindowObserver(&TheTracker());
  const Placement p = PlacementOf(hwnd, record);
  HDC hdc = kavro::gdi::CreateDeviceContext(
      *pixels, p.origin, p.visible, [hwnd](const RECT& changed) { platform::NotifyPixelsChanged(hwnd, changed); });
  if (hdc) Contexts()[hdc] = record;
  return hdc;
}

// Limits `hdc` by a region in screen coordinates, kept (DCX_INTERSECTRGN) or
// cut out (DCX_EXCLUDERGN).
void ApplyScreenRegion(HDC hdc, HWND hwnd, HRGN clip, DWORD flags) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT device_origin{window.left, window.top};
  if (!(flags & DCX_WINDOW)) {
    device_origin = POINT{0, 0};
    ClientToScreen(hwnd, &device_origin);
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (CombineRgn(region, clip, nullptr, RGN_COPY) == ERROR) {
    DeleteObject(region);
    return;
  }
  OffsetRgn(region, -device_origin.x, -device_origin.y);
  if (flags & DCX_EXCLUDERGN) {
    HRGN all = CreateRectRgn(-(1 << 20), -(1 << 20), 1 << 20, 1 << 20);
    CombineRgn(all, all, region, RGN_DIFF);
    SelectClipRgn(hdc, all);
    DeleteObject(all);
  } else {
    SelectClipRgn(hdc, region);
  }
  DeleteObject(region);
}

// WM_NCPAINT's wParam: 1 stands for the whole window rather than a region.
constexpr UINT_PTR kWholeWindowRegion = 1;

}  // namespace

HDC GetDC(HWND hwnd) { return OpenWindowDc(hwnd, WindowDc{hwnd, Area::kClient}); }

HDC GetWindowDC(HWND hwnd) { return OpenWindowDc(hwnd, WindowDc{hwnd, hwnd ? Area::kWindow : Area::kClient}); }

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  HDC hdc = (flags & DCX_WINDOW) ? GetWindowDC(hwnd) : GetDC(hwnd);
  const bool by_region = (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) != 0;
  if (hdc && hwnd && by_region && reinterpret_cast<UINT_PTR>(clip) != kWholeWindowRegion && clip)
    ApplyScreenRegion(hdc, hwnd, clip, flags);
  return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  auto it = Contexts().find(hdc);
  if (it == Contexts().end() || it->second.hwnd != hwnd) return 0;
  Contexts().erase(it);
  return kavro::gdi::ReleaseDeviceContext(hdc) ? 1 : 0;
}

HWND WindowFromDC(HDC hdc) {
  auto it = Contexts().find(hdc);
  return it == Contexts().end() ? nullptr : it->second.hwnd;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint || !platform::WindowPixels(hwnd)) return nullptr;
  const platform::PendingPaint pending = platform::TakePendingPaint(hwnd);
  *paint = PAINTSTRUCT{};
  paint->rcPaint = pending.update;
  paint->hdc = OpenWindowDc(hwnd, WindowDc{hwnd, Area::kClient, pending.update, true});
  if (!paint->hdc) return nullptr;
  if (pending.erase) {
    const LRESULT erased = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    paint->fErase = erased ? FALSE : TRUE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  auto it = Contexts().find(paint->hdc);
  if (it == Contexts().end() || it->second.hwnd != hwnd || !it->second.limited) return FALSE;
  return ReleaseDC(hwnd, paint->hdc) ? TRUE : FALSE;
}

void kavro::gdi::InstallWindowPaintHooks() {
  if (platform::HasPaintHooks()) return;
  platform::PaintHooks hooks;
  hooks.begin = [](HWND hwnd) {
    PAINTSTRUCT paint;
    return BeginPaint(hwnd, &paint);
  };
  hooks.end = [](HWND hwnd, HDC hdc) {
    PAINTSTRUCT paint;
    paint.hdc = hdc;
    EndPaint(hwnd, &paint);
  };
  hooks.fill = [](HDC hdc, const RECT& rect, HBRUSH brush) { FillRect(hdc, &rect, brush); };
  platform::SetPaintHooks(std::move(hooks));
}
