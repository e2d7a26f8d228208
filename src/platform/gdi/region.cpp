// Regions as cairo (pixman) regions: banded rectangle lists, so that two
// regions covering the same pixels have the same rectangles however they
// were built.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

using namespace kavro::gdi::detail;

namespace {

// Maps the rectangle count to the GDI result codes. Since pixman keeps regions banded, a count of
// one means the region truly is a single rectangle.
int RegionType(const cairo_region_t* r) {
  int n = cairo_region_num_rectangles(r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts corners in either order: (10, 5, 2, 1) becomes x 2, y 1, width 8, height 4. Equal edges
// give a zero width or height, which makes an empty region.
cairo_rectangle_int_t ToCairo(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return cairo_rectangle_int_t{left, top, right - left, bottom - top};
}

// The returned handle is the new object's address and stays valid until it is unregistered.
HRGN NewRegion(RegionPtr region) {
  auto object = std::make_unique<RegionObject>();
  object->region = std::move(region);
  return static_cast<HRGN>(Register(std::move(object)));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  cairo_rectangle_int_t r = ToCairo(left, top, right, bottom);
  return NewRegion(RegionPtr(cairo_region_create_rectangle(&r)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data) {
  // Only the identity transform: the callers build regions in pixels.
  if (transform && (transform->eM11 != 1 || transform->eM12 != 0 || transform->eM21 != 0 || transform->eM22 != 1 ||
                    transform->eDx != 0 || transform->eDy != 0))
    return nullptr;
  // The header must fit in `size`, claim at least its own size, describe rectangles and not run
  // past `size`; then nCount rectangles must fit after it. The count is multiplied in 64 bits so a
  // huge nCount cannot wrap past the check.
  if (!data || size < sizeof(RGNDATAHEADER)) return nullptr;
  const RGNDATAHEADER& h = data->rdh;
  if (h.dwSize < sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES || h.dwSize > size) return nullptr;
  if (static_cast<std::uint64_t>(h.nCount) * sizeof(RECT) > size - h.dwSize) return nullptr;
  // Rectangles start at dwSize, not at sizeof(RGNDATAHEADER), so a larger header is skipped over;
  // each is read with memcpy since the bytes need not be aligned for RECT.
  const BYTE* rects = reinterpret_cast<const BYTE*>(data) + h.dwSize;
  std::vector<cairo_rectangle_int_t> list;
  list.reserve(h.nCount);
  for (DWORD i = 0; i < h.nCount; ++i) {
    RECT r;
    std::memcpy(&r, rects + i * sizeof(RECT), sizeof r);
    // Empty or inverted rectangles are dropped rather than normalised; cairo unions the rest into
    // banded form, so overlapping input rectangles are fine.
    if (r.left < r.right && r.top < r.bottom) list.push_back(ToCairo(r.left, r.top, r.right, r.bottom));
  }
  return NewRegion(RegionPtr(cairo_region_create_rectangles(list.data(), static_cast<int>(list.size()))));
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  RegionObject* r = FindRegion(handle);
  if (!r) return FALSE;
  cairo_rectangle_int_t rect = ToCairo(left, top, right, bottom);
  // The old cairo region is destroyed by RegionPtr's deleter when it is replaced.
  r->region.reset(cairo_region_create_rectangle(&rect));
  return TRUE;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  RegionObject* d = FindRegion(dest);
  RegionObject* a = FindRegion(src1);
  if (!d || !a) return ERROR;
  // Works on a copy, so dest may be the same handle as src1 or src2, and dest stays unchanged on
  // every ERROR return.
  RegionPtr result(cairo_region_copy(a->region.get()));
  // RGN_COPY needs no second region, so src2 may then be null or stale.
  if (mode != RGN_COPY) {
    RegionObject* b = FindRegion(src2);
    if (!b) return ERROR;
    cairo_status_t status;
    switch (mode) {
      case RGN_AND:
        status = cairo_region_intersect(result.get(), b->region.get());
        break;
      case RGN_OR:
        status = cairo_region_union(result.get(), b->region.get());
        break;
      case RGN_XOR:
        status = cairo_region_xor(result.get(), b->region.get());
        break;
      case RGN_DIFF:
        status = cairo_region_subtract(result.get(), b->region.get());
        break;
      default:
        return ERROR;
    }
    if (status != CAIRO_STATUS_SUCCESS) return ERROR;
  }
  d->region = std::move(result);
  return RegionType(d->region.get());
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  RegionObject* r = FindRegion(handle);
  return r && cairo_region_contains_point(r->region.get(), x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN handle, LPRECT box) {
  RegionObject* r = FindRegion(handle);
  if (!r || !box) return ERROR;
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r->region.get(), &e);
  *box = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  return RegionType(r->region.get());
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = FindRegion(b);
  // Both handles must be live regions; with the banded form, equal pixel coverage means equal
  // rectangle lists.
  return ra && rb && cairo_region_equal(ra->region.get(), rb->region.get()) ? TRUE : FALSE;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  RegionObject* r = FindRegion(handle);
  if (!r) return ERROR;
  cairo_region_translate(r->region.get(), dx, dy);
  return RegionType(r->region.get());
}

DWORD GetRegionData(HRGN handle, DWORD size, LPRGNDATA data) {
  RegionObject* r = FindRegion(handle);
  if (!r) return 0;
  int n = cairo_region_num_rectangles(r->region.get());
  // Header plus one RECT per rectangle: three rectangles need sizeof(RGNDATAHEADER) + 3 *
  // sizeof(RECT).
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + static_cast<std::size_t>(n) * sizeof(RECT));
  // A null buffer is a size query; a buffer that is too small gets 0 and nothing written.
  if (!data) return needed;
  if (size < needed) return 0;
  RGNDATAHEADER h;
  h.dwSize = sizeof(RGNDATAHEADER);
  h.iType = RDH_RECTANGLES;
  h.nCount = static_cast<DWORD>(n);
  h.nRgnSize = static_cast<DWORD>(n * sizeof(RECT));
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r->region.get(), &e);
  h.rcBound = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  std::memcpy(static_cast<void*>(data), &h, sizeof h);
  // Rectangles follow right after the header, which is where ExtCreateRegion reads them when
  // dwSize equals the header size.
  BYTE* out = reinterpret_cast<BYTE*>(data) + sizeof h;
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(r->region.get(), i, &c);
    RECT rect{c.x, c.y, c.x + c.width, c.y + c.height};
    std::memcpy(out + static_cast<std::size_t>(i) * sizeof rect, &rect, sizeof rect);
  }
  return needed;
}

int SelectClipRgn(HDC hdc, HRGN handle) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return ERROR;
  // A null region removes clipping and reports SIMPLEREGION.
  if (!handle) {
    dc->state.clip.reset();
    return SIMPLEREGION;
  }
  RegionObject* r = FindRegion(handle);
  if (!r) return ERROR;
  // The context keeps its own copy; the caller may delete the region.
  dc->state.clip = RegionPtr(cairo_region_copy(r->region.get()));
  return RegionType(r->region.get());
}

int GetClipBox(HDC hdc, LPRECT box) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !box) return ERROR;
  // DrawableRegion is in surface coordinates; subtracting the context origin and viewport origin
  // turns it back into logical units. With origin (100, 50) and viewport origin (10, 0), surface
  // pixel (110, 50) is reported as (0, 0).
  RegionPtr region = dc->DrawableRegion();
  cairo_region_translate(region.get(), -dc->origin.x - dc->state.viewportOrg.x,
                         -dc->origin.y - dc->state.viewportOrg.y);
  cairo_rectangle_int_t e;
  cairo_region_get_extents(region.get(), &e);
  *box = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  // The type is that of the drawable region after the surface, visible part and clip are
  // intersected, so it is NULLREGION when nothing can be drawn.
  return RegionType(region.get());
}
