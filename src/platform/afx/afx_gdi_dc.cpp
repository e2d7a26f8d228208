// The device-context class.
#include <memory>
#include <unordered_map>

#include "platform/afx/afx_gdi.h"

namespace {

// Maps each handle to the CDC that owns it. The map is allocated once and never destroyed, so
// destructors that run at exit can still use it.
std::unordered_map<HDC, CDC*>& Permanent() {
  static auto* map = new std::unordered_map<HDC, CDC*>();
  return *map;
}

// Wrappers made by FromHandle for handles that no CDC owns; the map owns the wrappers but not the
// handles.
std::unordered_map<HDC, std::unique_ptr<CDC>>& Temporary() {
  static auto* map = new std::unordered_map<HDC, std::unique_ptr<CDC>>();
  return *map;
}

void DropTemporary(HDC hdc) {
  auto it = Temporary().find(hdc);
  if (it == Temporary().end()) return;
  // The handle is cleared first, so the wrapper's destructor, run by erase, does not delete the
  // context.
  it->second->m_hDC = nullptr;
  Temporary().erase(it);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hdc) {
  if (!hdc || m_hDC) return FALSE;
  // An existing temporary wrapper for the handle is dropped, so FromHandle returns this object
  // from now on.
  DropTemporary(hdc);
  m_hDC = hdc;
  Permanent()[hdc] = this;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  if (hdc) {
    auto it = Permanent().find(hdc);
    // The entry is removed only when it points to this object, so detaching a second object that
    // shares the handle leaves the owner mapped.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hDC = nullptr;
  return hdc;
}

// A handle with no owner gets one wrapper at its first call; later calls return the same pointer
// until DeleteTempMap or an Attach of that handle.
CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  auto owned = Permanent().find(hdc);
  if (owned != Permanent().end()) return owned->second;
  auto& temporary = Temporary()[hdc];
  if (!temporary) {
    temporary = std::make_unique<CDC>();
    temporary->m_hDC = hdc;
  }
  return temporary.get();
}

void CDC::DeleteTempMap() {
  // The handles are cleared before the wrappers are destroyed, so the contexts stay alive;
  // pointers handed out earlier must not be used afterwards.
  for (auto& [hdc, wrapper] : Temporary()) wrapper->m_hDC = nullptr;
  Temporary().clear();
}

// A null dc asks for a context compatible with the screen; if creation fails, Attach receives null
// and returns FALSE.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach runs first, so the map no longer refers to this object when the context is deleted.
  return ::DeleteDC(Detach());
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT previous;
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::GetViewportOrg() const {
  POINT origin;
  ::GetViewportOrgEx(m_hDC, &origin);
  return origin;
}

// A null pen selects a null handle; the result wraps the previous pen through FromHandle and may
// be a temporary wrapper.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  // A region becomes the clip region rather than being selected, and null is returned because
  // there is no previous region object to hand back.
  if (object && ::GetObjectType(object->m_hObject) == OBJ_REGION) {
    SelectClipRgn(static_cast<CRgn*>(object));
    return nullptr;
  }
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                     DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight, rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                         UINT transparent) {
  return ::TransparentBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, srcX, srcY, srcWidth, srcHeight,
                          transparent);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  // A null rectangle does nothing. Otherwise a brush is created for each call and deleted right
  // after the fill.
  if (!rect) return;
  ::SetBkColor(m_hDC, color);
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // For example, (10, 20, 30, 40) gives the rectangle {10, 20, 40, 60}.
  RECT r{x, y, x + width, y + height};
  FillSolidRect(&r, color);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous;
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
  SIZE size;
  ::GetTextExtentPoint32W(m_hDC, text, count, &size);
  return size;
}

int CDC::SelectClipRgn(CRgn* region) {
  // A null region removes the clip region.
  return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}
