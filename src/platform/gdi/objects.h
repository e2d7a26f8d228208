// Internal: the objects behind drawing handles and the table that checks
// handles. A handle is the address of its object; a handle counts only while
// the table holds it, so stale handles are refused instead of followed.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/pixel_buffer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/surface.h"

namespace kavro::gdi::detail {

enum class Kind { kBitmap, kBrush, kPen, kFont, kRegion, kIcon, kDc };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  int selections = 0;  // device contexts that have it selected
  bool stock = false;  // never deleted
};

struct BitmapObject : Object {
  BitmapObject() : Object(Kind::kBitmap) {}
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  bool topDown = true;
  bool dibSection = false;
  bool monochrome = false;  // the memory context's 1 x 1 default bitmap
  std::size_t stride = 0;   // bytes per row
  std::unique_ptr<std::uint32_t[]> storage;

  BYTE* Bits() { return reinterpret_cast<BYTE*>(storage.get()); }
  Surface View();
};

struct BrushObject : Object {
  BrushObject() : Object(Kind::kBrush) {}
  COLORREF color = 0;
  bool hollow = false;
};

struct PenObject : Object {
  PenObject() : Object(Kind::kPen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct FontObject : Object {
  FontObject() : Object(Kind::kFont) {}
  LOGFONTW logFont;
};

// Owning cairo region.
struct RegionDeleter {
  void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};
using RegionPtr = std::unique_ptr<cairo_region_t, RegionDeleter>;

struct RegionObject : Object {
  RegionObject() : Object(Kind::kRegion), region(cairo_region_create()) {}
  RegionPtr region;
};

struct IconObject : Object {
  IconObject() : Object(Kind::kIcon) {}
  platform::PixelBuffer pixels;  // premultiplied BGRA
};

// What SaveDC keeps.
struct DcState {
  HBITMAP bitmap = nullptr;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrg;
  POINT position;
  std::optional<RegionPtr> clip;  // device units; none: no clipping
};

struct DcObject : Object {
  DcObject() : Object(Kind::kDc) {}
  bool memory = true;
  // For a context over a pixel buffer.
  platform::PixelBuffer* buffer = nullptr;
  POINT origin;
  RECT visible;  // buffer coordinates
  PixelsChangedCallback onChanged;
  TargetAlpha alpha = TargetAlpha::kPreserve;

  DcState state;
  std::vector<DcState> saved;

  // The surface drawn on, with (0, 0) at the device origin; empty when none.
  Surface Target();
  // Pixels of the surface this context may change, in surface coordinates:
  // the surface, the visible part and the clip region. Owned by the caller.
  RegionPtr DrawableRegion();
  // A logical point in surface coordinates.
  POINT ToSurface(int x, int y) const;
  bool OpaqueTarget() const { return alpha == TargetAlpha::kOpaque; }
  void Changed(const RECT& surfaceRect);
};

// Handle table.
void* Register(std::unique_ptr<Object> object);
Object* Find(const void* handle);
std::unique_ptr<Object> Unregister(const void* handle);

template <typename T>
T* FindAs(const void* handle, Kind kind) {
  Object* o = Find(handle);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline BitmapObject* FindBitmap(const void* h) { return FindAs<BitmapObject>(h, Kind::kBitmap); }
inline BrushObject* FindBrush(const void* h) { return FindAs<BrushObject>(h, Kind::kBrush); }
inline PenObject* FindPen(const void* h) { return FindAs<PenObject>(h, Kind::kPen); }
inline FontObject* FindFont(const void* h) { return FindAs<FontObject>(h, Kind::kFont); }
inline RegionObject* FindRegion(const void* h) { return FindAs<RegionObject>(h, Kind::kRegion); }
inline IconObject* FindIcon(const void* h) { return FindAs<IconObject>(h, Kind::kIcon); }
inline DcObject* FindDc(const void* h) { return FindAs<DcObject>(h, Kind::kDc); }

// A new bitmap with zeroed storage; null when the size is not drawable.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, int bitsPerPixel, bool topDown);

// Clip-aware iteration: calls fn(rect) for each rectangle of `region` inside `bounds`.
template <typename Fn>
void ForEachRect(const cairo_region_t* region, const RECT& bounds, Fn&& fn) {
  cairo_rectangle_int_t b{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
  if (b.width <= 0 || b.height <= 0) return;
  int n = cairo_region_num_rectangles(region);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    int l = std::max(r.x, b.x), t = std::max(r.y, b.y);
    int rr = std::min(r.x + r.width, b.x + b.width), bb = std::min(r.y + r.height, b.y + b.height);
    if (l < rr && t < bb) fn(RECT{l, t, rr, bb});
  }
}

}  // namespace kavro::gdi::detail
