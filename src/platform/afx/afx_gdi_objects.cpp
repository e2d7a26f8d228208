// GDI object classes and the maps from handles to their C++ objects.
#include <memory>
#include <unordered_map>

#include "platform/afx/afx_gdi.h"
#include "platform/res/resources.h"

namespace {

// Objects that own their handle, by handle.
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent() {
  // Allocated with new and never destroyed, so objects torn down during static destruction can
  // still look their handle up. Entries point to objects the map does not own.
  static auto* map = new std::unordered_map<HGDIOBJ, CGdiObject*>();
  return *map;
}

// Wrappers made for handles without an owner; they never delete the handle.
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temporary() {
  // Owns its wrappers. Erasing an entry destroys the wrapper, so every erase must come after a
  // Detach.
  static auto* map = new std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>();
  return *map;
}

void DropTemporary(HGDIOBJ handle) {
  auto it = Temporary().find(handle);
  if (it == Temporary().end()) return;
  // Detached before erasing, so the wrapper's destructor finds no handle and leaves the GDI object
  // alive.
  it->second->Detach();
  Temporary().erase(it);
}

}  // namespace

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
  // Fails on a null handle or when a handle is already held. A failed Create call therefore
  // returns FALSE here.
  if (!object || m_hObject) return FALSE;
  // Any temporary wrapper for the same handle is dropped, so FromHandle then returns this owner. A
  // second owner of the same handle overwrites the entry.
  DropTemporary(object);
  m_hObject = object;
  Permanent()[object] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) {
    auto it = Permanent().find(handle);
    // Erased only when the entry is this object's, so detaching a temporary wrapper leaves another
    // owner's registration alone.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach runs first, so the map no longer names the handle once it is freed. The result is
  // ::DeleteObject's.
  return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

int CGdiObject::GetObject(int count, LPVOID buffer) const { return ::GetObjectW(m_hObject, count, buffer); }

UINT CGdiObject::GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }

template <typename T>
T* CGdiObject::FromHandleAs(HGDIOBJ object) {
  // The owner is returned only if it has the requested type. For example, a handle owned by a
  // CFont but asked for as CPen gets a temporary CPen.
  if (!object) return nullptr;
  auto owned = Permanent().find(object);
  if (owned != Permanent().end())
    if (auto* typed = dynamic_cast<T*>(owned->second)) return typed;
  // operator[] inserts an empty slot on a first request, which the check below then fills.
  auto& temporary = Temporary()[object];
  if (!dynamic_cast<T*>(temporary.get())) {
    // A wrapper of another type was left from an earlier handle of this value.
    if (temporary) temporary->Detach();
    temporary = std::make_unique<T>();
    // Set directly rather than through Attach, so the wrapper stays out of Permanent and keeps no
    // ownership.
    temporary->m_hObject = object;
  }
  // The pointer stays valid until DeleteTempMap, an Attach of this handle, or a request for
  // another type replaces the wrapper.
  return static_cast<T*>(temporary.get());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  // A null or unknown handle gives type 0. That falls to the default case, where a null handle
  // returns null.
  switch (::GetObjectType(object)) {
    case OBJ_PEN:
      return FromHandleAs<CPen>(object);
    case OBJ_BRUSH:
      return FromHandleAs<CBrush>(object);
    case OBJ_FONT:
      return FromHandleAs<CFont>(object);
    case OBJ_BITMAP:
      return FromHandleAs<CBitmap>(object);
    case OBJ_REGION:
      return FromHandleAs<CRgn>(object);
    default:
      return FromHandleAs<CGdiObject>(object);
  }
}

void CGdiObject::DeleteTempMap() {
  // Every temporary wrapper is detached first, so clearing frees the wrappers but none of their
  // handles. All pointers handed out from this map become invalid.
  for (auto& [handle, wrapper] : Temporary()) wrapper->Detach();
  Temporary().clear();
}

CPen* CPen::FromHandle(HPEN pen) { return FromHandleAs<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return FromHandleAs<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return FromHandleAs<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return FromHandleAs<CBitmap>(bitmap); }
CRgn* CRgn::FromHandle(HRGN region) { return FromHandleAs<CRgn>(region); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCWSTR face) {
  return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc) {
  LOGFONTW font;
  font.lfCharSet = DEFAULT_CHARSET;
  // lfHeight carries tenths of a point here. CreatePointFontIndirect converts it to pixels.
  font.lfHeight = pointSize;
  // At most LF_FACESIZE - 1 units are copied from the face name.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
  return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC* dc) {
  if (!font) return FALSE;
  // Uses the context's vertical pixels per inch, or 96 when there is no context.
  int dpi = dc && dc->m_hDC ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  LOGFONTW scaled = *font;
  // Tenths of a point to pixels, rounded to the nearest (72 points an inch).
  long tenths = font->lfHeight < 0 ? -static_cast<long>(font->lfHeight) : font->lfHeight;
  // For example, 120 tenths at 96 dpi gives (11520 + 360) / 720 = 16, so lfHeight becomes -16. The
  // negative height asks GDI to match the character height.
  scaled.lfHeight = -static_cast<LONG>((tenths * dpi + 360) / 720);
  return CreateFontIndirect(&scaled);
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEW(id)); }

// Loads the bitmap from the module returned by AfxGetResourceHandle.
BOOL CBitmap::LoadBitmap(LPCWSTR name) { return Attach(::LoadBitmapW(AfxGetResourceHandle(), name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CRgn::CreateFromData(const XFORM* transform, int count, const RGNDATA* data) {
  // A negative count is rejected, since cast to DWORD it would become a huge size.
  if (count < 0) return FALSE;
  return Attach(::ExtCreateRegion(transform, static_cast<DWORD>(count), data));
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  // A null CRgn is passed as a null region handle. RGN_COPY reads only the first source.
  return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                      b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(const CRgn* other) const {
  // FALSE for a null other, without calling the system.
  return other && ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(other->m_hObject));
}

int CRgn::GetRegionData(LPRGNDATA data, int count) const {
  // A negative count returns 0 rather than wrapping to a huge DWORD.
  if (count < 0) return 0;
  return static_cast<int>(::GetRegionData(static_cast<HRGN>(m_hObject), static_cast<DWORD>(count), data));
}
