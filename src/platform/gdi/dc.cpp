// Device contexts: memory contexts with a selected bitmap, contexts over a
// window's pixel buffer, saved states and object selection.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

using namespace kavro::gdi::detail;

namespace {

// Largest read: far more than a screen, far less than memory.
constexpr std::int64_t kMaxReadPixels = std::int64_t{1} << 26;

// The bitmap a fresh memory context holds: one monochrome pixel.
HBITMAP DefaultBitmap() {
  // Created once, on the first call; stock lets SelectObject put it into any number of memory
  // contexts at once.
  static const HBITMAP bitmap = [] {
    auto b = MakeBitmap(1, 1, 32, true);
    b->monochrome = true;
    b->stock = true;
    return static_cast<HBITMAP>(Register(std::move(b)));
  }();
  return bitmap;
}

// Counts each of the state's four handles as selected once more; a handle that Find does not
// resolve is skipped.
void Retain(const DcState& s) {
  for (const void* h : {static_cast<const void*>(s.bitmap), static_cast<const void*>(s.brush),
                        static_cast<const void*>(s.pen), static_cast<const void*>(s.font)})
    if (Object* o = Find(h)) ++o->selections;
}

// Undoes Retain, never letting a count fall below zero.
void Release(const DcState& s) {
  for (const void* h : {static_cast<const void*>(s.bitmap), static_cast<const void*>(s.brush),
                        static_cast<const void*>(s.pen), static_cast<const void*>(s.font)})
    if (Object* o = Find(h)) o->selections = std::max(0, o->selections - 1);
}

// Copies the handles, colours, modes and positions, and gives the clip region its own cairo copy,
// so a clip changed after SaveDC does not alter the saved state.
DcState CopyState(const DcState& s) {
  DcState copy;
  copy.bitmap = s.bitmap;
  copy.brush = s.brush;
  copy.pen = s.pen;
  copy.font = s.font;
  copy.textColor = s.textColor;
  copy.bkColor = s.bkColor;
  copy.bkMode = s.bkMode;
  copy.stretchMode = s.stretchMode;
  copy.viewportOrg = s.viewportOrg;
  copy.position = s.position;
  if (s.clip) copy.clip = RegionPtr(cairo_region_copy(s.clip->get()));
  return copy;
}

// A memory context starts with the shared one-pixel bitmap and a window context with none; both
// start with the white brush, black pen and system font, each counted as selected.
std::unique_ptr<DcObject> NewDc(bool memory) {
  auto dc = std::make_unique<DcObject>();
  dc->memory = memory;
  dc->state.bitmap = memory ? DefaultBitmap() : nullptr;
  dc->state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  Retain(dc->state);
  return dc;
}

}  // namespace

// A non-null but unknown reference context fails; otherwise the reference plays no part, so null
// works too.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !FindDc(hdc)) return nullptr;
  return static_cast<HDC>(Register(NewDc(true)));
}

HDC kavro::gdi::CreateDeviceContext(platform::PixelBuffer& target, POINT origin, const RECT& clip,
                                    PixelsChangedCallback onChanged, TargetAlpha alpha) {
  auto dc = NewDc(false);
  dc->buffer = &target;
  dc->origin = origin;
  dc->visible = clip;
  dc->onChanged = std::move(onChanged);
  dc->alpha = alpha;
  return static_cast<HDC>(Register(std::move(dc)));
}

// Releases the current state and every saved state before unregistering, so each object's count
// drops once for each state that held it.
BOOL DeleteDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  Release(dc->state);
  for (const auto& s : dc->saved) Release(s);
  Unregister(hdc);
  return TRUE;
}

BOOL kavro::gdi::ReleaseDeviceContext(HDC hdc) { return DeleteDC(hdc); }

// Returns the new depth, 1 for the first save; the saved copy counts its objects as selected as
// well.
int SaveDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(CopyState(dc->state));
  Retain(dc->saved.back());
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // A negative value counts back from the latest: with three saves, -1 gives level 3 and -3 gives
  // level 1; level 0 or one beyond the stack fails.
  int level = saved < 0 ? count + 1 + saved : saved;
  if (level < 1 || level > count) return FALSE;
  // The chosen state is taken out, the states saved after it are released, and it and those states
  // leave the stack together.
  DcState restored = std::move(dc->saved[static_cast<std::size_t>(level - 1)]);
  for (int i = level; i < count; ++i) Release(dc->saved[static_cast<std::size_t>(i)]);
  dc->saved.resize(static_cast<std::size_t>(level - 1));
  // The saved state's objects stayed selected (they could not be deleted), so
  // they move back without counting again.
  Release(dc->state);
  dc->state = std::move(restored);
  return TRUE;
}

// Fixed answers for a 32-bit, single-plane, 96-DPI device; the resolution is the size of the
// surface the context draws into, and other indices give 0.
int GetDeviceCaps(HDC hdc, int index) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  switch (index) {
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case HORZRES:
      return dc->Target().width;
    case VERTRES:
      return dc->Target().height;
    default:
      return 0;
  }
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.viewportOrg;
  return TRUE;
}

// Shifts the origin instead of replacing it: origin (10, 5) offset by (-3, 2) becomes (7, 7).
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewportOrg;
  dc->state.viewportOrg.x += dx;
  dc->state.viewportOrg.y += dy;
  return TRUE;
}

namespace {

// Counts the new object before releasing the old one, so selecting the object already in the slot
// leaves its count unchanged. The object must be a known handle; SelectObject checks that first.
template <typename H>
HGDIOBJ Swap(H& slot, HGDIOBJ object) {
  H previous = slot;
  slot = static_cast<H>(object);
  ++Find(object)->selections;
  if (Object* o = Find(previous)) o->selections = std::max(0, o->selections - 1);
  return previous;
}

}  // namespace

// Returns the object of the same kind that was selected before, or null when the context or object
// is unknown or its kind cannot be selected.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DcObject* dc = FindDc(hdc);
  Object* o = Find(object);
  if (!dc || !o) return nullptr;
  switch (o->kind) {
    case Kind::kBitmap:
      // A bitmap draws in one memory context at a time.
      if (!dc->memory || (o->selections > 0 && !o->stock && dc->state.bitmap != object)) return nullptr;
      return Swap(dc->state.bitmap, object);
    case Kind::kBrush:
      return Swap(dc->state.brush, object);
    case Kind::kPen:
      return Swap(dc->state.pen, object);
    case Kind::kFont:
      return Swap(dc->state.font, object);
    case Kind::kRegion:
      // A region is not held: it becomes the clip through SelectClipRgn, and that call's int
      // result is returned cast to a handle.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(object))));
    default:
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_BITMAP:
      return dc->state.bitmap;
    case OBJ_BRUSH:
      return dc->state.brush;
    case OBJ_PEN:
      return dc->state.pen;
    case OBJ_FONT:
      return dc->state.font;
    default:
      return nullptr;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  // Only the low 24 bits are kept, so 0xFF0000FF is stored as 0x000000FF; the previous colour is
  // returned.
  return std::exchange(dc->state.textColor, color & 0x00FFFFFF);
}

COLORREF GetTextColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.bkColor, color & 0x00FFFFFF);
}

COLORREF GetBkColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DcObject* dc = FindDc(hdc);
  // Any mode other than TRANSPARENT or OPAQUE returns 0 and leaves the mode as it was.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.bkMode : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
  DcObject* dc = FindDc(hdc);
  // Modes outside BLACKONWHITE to HALFTONE return 0 and change nothing.
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(dc->state.stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.stretchMode : 0;
}

bool kavro::gdi::ReadPixels(HDC hdc, const RECT& rect, platform::PixelBuffer& out) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return false;
  Surface s = dc->Target();
  std::int64_t w = static_cast<std::int64_t>(rect.right) - rect.left,
               h = static_cast<std::int64_t>(rect.bottom) - rect.top;
  // A negative size or one over 2^26 pixels fails before anything is allocated; 64-bit arithmetic
  // keeps the width-times-height product from overflowing.
  if (w < 0 || h < 0 || w * h > kMaxReadPixels) return false;
  out = platform::PixelBuffer(static_cast<int>(w), static_cast<int>(h));
  // Only the part over the surface is read; the rest stays 0. A layered
  // window's every frame comes through here, so rows of 32-bit pixels are
  // copied whole.
  const std::int64_t left = std::int64_t{rect.left} + dc->origin.x, top = std::int64_t{rect.top} + dc->origin.y;
  // x0 to x1 and y0 to y1 are the output columns and rows that fall on the surface: rect left -5,
  // origin x 0, width 20 over a 10-wide surface gives x0 5 and x1 15, which read surface columns 0
  // to 9.
  const int x0 = static_cast<int>(std::clamp<std::int64_t>(-left, 0, w));
  const int x1 = static_cast<int>(std::clamp<std::int64_t>(s.width - left, x0, w));
  const int y0 = static_cast<int>(std::clamp<std::int64_t>(-top, 0, h));
  const int y1 = static_cast<int>(std::clamp<std::int64_t>(s.height - top, y0, h));
  for (int y = y0; y < y1; ++y) {
    const int sy = static_cast<int>(top + y);
    const int sx = static_cast<int>(left + x0);
    // A surface that is not 32-bit is read one pixel at a time through Get.
    if (s.Is32()) {
      std::memcpy(out.Row(y) + x0, s.Row32(sy) + sx, static_cast<std::size_t>(x1 - x0) * 4);
    } else {
      for (int x = x0; x < x1; ++x) out.Row(y)[x] = s.Get(sx + (x - x0), sy);
    }
  }
  return true;
}

// Reads every pixel through Get, with no row copies, whatever the bitmap's depth.
bool kavro::gdi::ReadBitmapPixels(HBITMAP bitmap, platform::PixelBuffer& out) {
  BitmapObject* b = FindBitmap(bitmap);
  if (!b) return false;
  Surface s = b->View();
  out = platform::PixelBuffer(b->width, b->height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.Row(y)[x] = s.Get(x, y);
  return true;
}
