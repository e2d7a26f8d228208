/*
 * Keeps every drawing object in a table keyed by handle numbers that are never reused; Register,
 * Find and Unregister give, look up and take back ownership. Bitmaps are created here with
 * 4-byte-aligned rows and viewed as Surfaces. A device context draws into its selected bitmap or
 * its window buffer, clipped to its visible rectangle and clip region. The file also builds the
 * stock objects once and answers type, delete and GetObjectW queries from the table.
 */
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/gdi.h"

namespace kavro::gdi::detail {

namespace {

// Never destroyed: objects may still be looked up while the process exits.
std::unordered_map<const void*, std::unique_ptr<Object>>& Table() {
  // A leaked static, so the table outlives every other static during exit.
  static auto* table = new std::unordered_map<const void*, std::unique_ptr<Object>>();
  return *table;
}

// Largest bitmap accepted, in bytes: far above any window, far below what
// would exhaust memory on a malformed header.
constexpr std::uint64_t kMaxBitmapBytes = 1ull << 30;

}  // namespace

// Handles are numbers that are never given out twice, not the objects'
// addresses: freed memory is reused by the next allocation, and a stale handle
// would then name a new object.
void* Register(std::unique_ptr<Object> object) {
  static std::uintptr_t next = 0x10000;
  // The first handle is 0x10008 and each later one is 8 higher, so a handle is never null.
  next += 8;
  void* handle = reinterpret_cast<void*>(next);
  Table().emplace(handle, std::move(object));
  return handle;
}

Object* Find(const void* handle) {
  if (!handle) return nullptr;
  auto it = Table().find(handle);
  return it == Table().end() ? nullptr : it->second.get();
}

// Ownership returns to the caller, and dropping the result destroys the object.
std::unique_ptr<Object> Unregister(const void* handle) {
  auto it = Table().find(handle);
  if (it == Table().end()) return nullptr;
  auto object = std::move(it->second);
  Table().erase(it);
  return object;
}

std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, int bitsPerPixel, bool topDown) {
  // Only 24 and 32 bits per pixel are accepted.
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return nullptr;
  // Rows are padded to 4 bytes: width 3 at 24 bpp is 72 bits, so (72+31)/32*4 = 12 bytes.
  std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  std::uint64_t bytes = stride * static_cast<std::uint64_t>(height);
  if (bytes > kMaxBitmapBytes) return nullptr;
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  bitmap->topDown = topDown;
  bitmap->stride = static_cast<std::size_t>(stride);
  // The storage is counted in 32-bit words, rounded up: 60 bytes gives 15 words.
  bitmap->storage = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>((bytes + 3) / 4));
  return bitmap;
}

Surface BitmapObject::View() {
  Surface s;
  s.width = width;
  s.height = height;
  s.bitsPerPixel = bitsPerPixel;
  auto signedStride = static_cast<std::ptrdiff_t>(stride);
  // In a bottom-up bitmap the top row is last in memory; with height 10 and stride 12, top is
  // Bits()+108 and the negative stride walks upward.
  s.top = topDown ? Bits() : Bits() + (height - 1) * signedStride;
  s.stride = topDown ? signedStride : -signedStride;
  return s;
}

Surface DcObject::Target() {
  if (!memory) {
    // A window context draws into its pixel buffer; with no buffer or no pixels, the result is an
    // empty surface.
    if (!buffer || buffer->pixels.empty()) return {};
    return Surface{reinterpret_cast<BYTE*>(buffer->pixels.data()), static_cast<std::ptrdiff_t>(buffer->width) * 4,
                   buffer->width, buffer->height, 32};
  }
  BitmapObject* bitmap = FindBitmap(state.bitmap);
  // A memory context with no bitmap found gives an empty surface.
  return bitmap ? bitmap->View() : Surface{};
}

RegionPtr DcObject::DrawableRegion() {
  Surface target = Target();
  cairo_rectangle_int_t all{0, 0, target.width, target.height};
  RegionPtr region(cairo_region_create_rectangle(&all));
  if (!memory) {
    // Only a window context is limited to its visible rectangle.
    cairo_rectangle_int_t vis{visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top};
    cairo_region_intersect_rectangle(region.get(), &vis);
  }
  if (state.clip) {
    RegionPtr clip(cairo_region_copy(state.clip->get()));
    // The clip is kept without the context's origin, so it is shifted by that origin before
    // intersecting.
    cairo_region_translate(clip.get(), origin.x, origin.y);
    cairo_region_intersect(region.get(), clip.get());
  }
  return region;
}

POINT DcObject::ToSurface(int x, int y) const {
  // Saturated far outside any surface, so that far coordinates cannot overflow.
  auto add = [](std::int64_t a, std::int64_t b, std::int64_t c) {
    // The sum is taken in 64 bits and clamped to ±2^30, so INT_MAX plus any offsets ends at
    // 1073741824.
    return static_cast<LONG>(std::clamp<std::int64_t>(a + b + c, -(1 << 30), 1 << 30));
  };
  return POINT{add(x, state.viewportOrg.x, origin.x), add(y, state.viewportOrg.y, origin.y)};
}

void DcObject::Changed(const RECT& rect) {
  // Empty or inverted rectangles are not reported.
  if (onChanged && rect.left < rect.right && rect.top < rect.bottom) onChanged(rect);
}

}  // namespace kavro::gdi::detail

using namespace kavro::gdi::detail;

namespace {

HGDIOBJ StockFont(LPCWSTR face, LONG height, LONG weight) {
  auto font = std::make_unique<FontObject>();
  font->logFont.lfHeight = height;
  font->logFont.lfWeight = weight;
  font->logFont.lfCharSet = DEFAULT_CHARSET;
  // The copy stops at the face name's end or at 31 characters.
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) font->logFont.lfFaceName[i] = face[i];
  // Stock objects survive DeleteObject, which returns TRUE and leaves them in place.
  font->stock = true;
  return Register(std::move(font));
}

HGDIOBJ StockBrush(COLORREF color, bool hollow) {
  auto brush = std::make_unique<BrushObject>();
  brush->color = color;
  brush->hollow = hollow;
  brush->stock = true;
  return Register(std::move(brush));
}

HGDIOBJ StockPen(COLORREF color, int style) {
  auto pen = std::make_unique<PenObject>();
  pen->color = color;
  pen->style = style;
  pen->stock = true;
  return Register(std::move(pen));
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
  // The table is built once on the first call, and each index equals its constant.
  static const HGDIOBJ stock[] = {
      StockBrush(RGB(255, 255, 255), false),       // WHITE_BRUSH
      StockBrush(RGB(192, 192, 192), false),       // LTGRAY_BRUSH
      StockBrush(RGB(128, 128, 128), false),       // GRAY_BRUSH
      StockBrush(RGB(64, 64, 64), false),          // DKGRAY_BRUSH
      StockBrush(RGB(0, 0, 0), false),             // BLACK_BRUSH
      StockBrush(0, true),                         // NULL_BRUSH
      StockPen(RGB(255, 255, 255), PS_SOLID),      // WHITE_PEN
      StockPen(RGB(0, 0, 0), PS_SOLID),            // BLACK_PEN
      StockPen(0, PS_NULL),                        // NULL_PEN
      nullptr,                                     // 9 is not used
      StockFont(u"Courier New", 16, FW_NORMAL),    // OEM_FIXED_FONT
      StockFont(u"Courier New", 13, FW_NORMAL),    // ANSI_FIXED_FONT
      StockFont(u"MS Sans Serif", 13, FW_NORMAL),  // ANSI_VAR_FONT
      StockFont(u"System", 16, FW_BOLD),           // SYSTEM_FONT
      StockFont(u"System", 16, FW_BOLD),           // DEVICE_DEFAULT_FONT
      nullptr,                                     // DEFAULT_PALETTE: no palettes
      StockFont(u"Fixedsys", 15, FW_NORMAL),       // SYSTEM_FIXED_FONT
      StockFont(u"MS Shell Dlg", -11, FW_NORMAL),  // DEFAULT_GUI_FONT
  };
  if (index < 0 || index >= static_cast<int>(std::size(stock))) return nullptr;
  return stock[index];
}

DWORD GetObjectType(HGDIOBJ handle) {
  Object* o = Find(handle);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::kBitmap:
      return OBJ_BITMAP;
    case Kind::kBrush:
      return OBJ_BRUSH;
    case Kind::kPen:
      return OBJ_PEN;
    case Kind::kFont:
      return OBJ_FONT;
    case Kind::kRegion:
      return OBJ_REGION;
    case Kind::kDc:
      // A context is a memory context exactly when its memory flag is set.
      return static_cast<DcObject*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::kIcon:
      return 0;
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
  Object* o = Find(handle);
  // Contexts and icons cannot be deleted here; icons go through DestroyIcon.
  if (!o || o->kind == Kind::kDc || o->kind == Kind::kIcon) return FALSE;
  if (o->stock) return TRUE;
  // Deleting an object still selected into a context fails and leaves it registered.
  if (o->selections > 0) return FALSE;  // still selected into a device context
  Unregister(handle);
  return TRUE;
}

namespace {

template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  // A null buffer asks for the size needed; it is not an error.
  if (!buffer) return sizeof(T);
  if (size <= 0) return 0;
  // Smaller buffers get a truncated copy: size 8 for a LOGBRUSH copies its first 8 bytes and
  // returns 8.
  int n = std::min<int>(size, sizeof(T));
  std::memcpy(buffer, &value, static_cast<std::size_t>(n));
  return n;
}

}  // namespace

int GetObjectW(HANDLE handle, int size, LPVOID buffer) {
  Object* o = Find(handle);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::kBitmap: {
      auto* b = static_cast<BitmapObject*>(o);
      // Unlike the other kinds, a bitmap needs a buffer large enough for the whole BITMAP, or the
      // call returns 0.
      if (buffer && size < static_cast<int>(sizeof(BITMAP))) return 0;
      BITMAP info;
      info.bmWidth = b->width;
      info.bmHeight = b->height;
      info.bmPlanes = 1;
      info.bmBitsPixel = static_cast<WORD>(b->monochrome ? 1 : b->bitsPerPixel);
      // Only a DIB section reports its real padded stride; other bitmaps report 4 bytes per pixel,
      // or 2 when monochrome.
      info.bmWidthBytes = b->monochrome ? 2 : b->dibSection ? static_cast<LONG>(b->stride) : b->width * 4;
      info.bmBits = b->dibSection ? b->Bits() : nullptr;
      return CopyOut(info, size, buffer);
    }
    case Kind::kFont:
      return CopyOut(static_cast<FontObject*>(o)->logFont, size, buffer);
    case Kind::kBrush: {
      auto* b = static_cast<BrushObject*>(o);
      LOGBRUSH info;
      info.lbStyle = b->hollow ? BS_NULL : BS_SOLID;
      info.lbColor = b->color;
      return CopyOut(info, size, buffer);
    }
    case Kind::kPen: {
      auto* p = static_cast<PenObject*>(o);
      LOGPEN info;
      info.lopnStyle = static_cast<UINT>(p->style);
      info.lopnWidth = POINT{p->width, 0};
      info.lopnColor = p->color;
      return CopyOut(info, size, buffer);
    }
    default:
      return 0;
  }
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  // The high byte is cleared so the colour can never equal CLR_INVALID.
  brush->color = color & 0x00FFFFFF;
  return static_cast<HBRUSH>(Register(std::move(brush)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_NULL) return nullptr;
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  // A width of 0 or less becomes 1.
  pen->width = std::max(width, 1);
  pen->color = color & 0x00FFFFFF;
  return static_cast<HPEN>(Register(std::move(pen)));
}
