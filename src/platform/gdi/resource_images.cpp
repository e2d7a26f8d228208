// Bitmap and icon resources: the raw bytes of the resource table decoded into
// drawing objects.
#include "platform/gdi/device_context.h"
#include "platform/res/resources.h"

namespace {

// Returns the resource's bytes in place without copying; any failed lookup, load or lock, and a
// zero-size resource, all give an empty span that the callers treat as not found.
std::span<const BYTE> ResourceBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(instance, name, type);
  if (!found) return {};
  DWORD size = SizeofResource(instance, found);
  const void* data = LockResource(LoadResource(instance, found));
  if (!data || size == 0) return {};
  return std::span<const BYTE>(static_cast<const BYTE*>(data), size);
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  auto bytes = ResourceBytes(instance, name, RT_BITMAP);
  // Bitmap resources are decoded as DIB bytes, while icon resources below are decoded as PNG data.
  return bytes.empty() ? nullptr : kavro::gdi::CreateBitmapFromDibBytes(bytes);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  auto bytes = ResourceBytes(instance, name, RT_ICON);
  return bytes.empty() ? nullptr : kavro::gdi::CreateIconFromPng(bytes);
}
