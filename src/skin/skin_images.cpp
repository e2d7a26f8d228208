#include "skin/skin_images.h"

#include <cstring>
#include <new>

#include "platform/gdi/global_memory.h"
#include "platform/gdi/stream.h"
#include "platform/res/resources.h"

BOOL MyCBitmap::LoadBitmap(UINT id) {
  HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  if (!Attach(bitmap)) {
    // Already holding a bitmap: the new handle would have no owner.
    if (bitmap) ::DeleteObject(bitmap);
    return FALSE;
  }
  GetObject(sizeof(BITMAP), &m_info);
  return TRUE;
}

CaptionButton::CaptionButton(int buttonId, UINT normalBitmapId, UINT hotBitmapId, CDC* reference) : id(buttonId) {
  normal.LoadBitmap(normalBitmapId);
  normalDC.CreateCompatibleDC(reference);
  m_normalDCBitmap = normalDC.SelectObject(normal.GetSafeHandle());
  hot.LoadBitmap(hotBitmapId);
  hotDC.CreateCompatibleDC(reference);
  m_hotDCBitmap = hotDC.SelectObject(hot.GetSafeHandle());
}

CaptionButton::~CaptionButton() {
  // The bitmaps leave their contexts before either is deleted.
  if (hotDC.GetSafeHdc() && m_hotDCBitmap) hotDC.SelectObject(m_hotDCBitmap);
  if (normalDC.GetSafeHdc() && m_normalDCBitmap) normalDC.SelectObject(m_normalDCBitmap);
  hotDC.DeleteDC();
  normalDC.DeleteDC();
  hot.DeleteObject();
  normal.DeleteObject();
}

Gdiplus::Image* LoadImageResource(UINT id, LPCWSTR type) {
  HMODULE module = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
  const DWORD size = ::SizeofResource(module, resource);
  const void* bytes = ::LockResource(::LoadResource(module, resource));

  // A missing resource decodes from an empty block, which fails like any
  // other unreadable picture.
  HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, bytes ? size : 0);
  if (void* copy = block ? ::GlobalLock(block) : nullptr) {
    if (bytes && size) std::memcpy(copy, bytes, size);
  }
  IStream* stream = nullptr;
  if (block && FAILED(::CreateStreamOnHGlobal(block, FALSE, &stream))) stream = nullptr;

  auto* image = new (std::nothrow) Gdiplus::Image(stream, FALSE);

  if (block) ::GlobalUnlock(block);
  if (stream) stream->Release();
  // The decoder keeps its own copy of the pixels, so the block can go now
  // instead of staying allocated for the rest of the process.
  if (block) ::GlobalFree(block);
  return image;
}
