/*
 * Keeps BSTRs and VARIANTs in the layout the header describes: each string is one malloc block
 * holding a 32-bit byte count, the characters and a null, handed out as a pointer past the count,
 * so SysStringLen and SysFreeString step back to find the count and the block. VariantClear and
 * VariantCopy accept only the kinds the header lists and answer DISP_E_BADVARTYPE for any other
 * before changing anything.
 */
#include "platform/web/oleauto.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/web/dispatch.h"

namespace {

// The length prefix is a byte count held in 32 bits.
constexpr UINT kMaxChars = (std::numeric_limits<DWORD>::max() - sizeof(DWORD) - sizeof(OLECHAR)) / sizeof(OLECHAR);

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // kMaxChars keeps the byte count plus prefix and terminator within a DWORD, so the block size
  // cannot wrap.
  if (length > kMaxChars) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
  auto* block = static_cast<BYTE*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const DWORD prefix = static_cast<DWORD>(bytes);
  std::memcpy(block, &prefix, sizeof prefix);
  auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
  if (text) {
    std::memcpy(chars, text, bytes);
  } else {
    std::memset(chars, 0, bytes);
  }
  // The terminator lies past the counted bytes, so the characters also read as a C string even
  // when `text` had embedded nulls or none at its end.
  chars[length] = 0;
  return chars;
}

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  // Checked before narrowing to UINT, so an overlong text fails instead of wrapping to a short
  // length.
  if (length > kMaxChars) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<BYTE*>(text) - sizeof(DWORD));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  DWORD bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const BYTE*>(text) - sizeof(DWORD), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}

void VariantInit(VARIANT* value) {
  if (!value) return;
  std::memset(value, 0, sizeof *value);
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  switch (value->vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I4:
    case VT_R8:
    case VT_ERROR:
    case VT_BOOL:
      break;
    case VT_BSTR:
      SysFreeString(value->bstrVal);
      break;
    case VT_DISPATCH:
      if (value->pdispVal) value->pdispVal->Release();
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  // Reached only for a supported kind; an unknown kind returns above with the value left as it
  // was.
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (!destination || !source) return E_INVALIDARG;
  // Returning here keeps the clear below from freeing the very string that is about to be copied.
  if (destination == source) return S_OK;
  switch (source->vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I4:
    case VT_R8:
    case VT_ERROR:
    case VT_BOOL:
    case VT_BSTR:
    case VT_DISPATCH:
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  // Copy the string before the destination is cleared: the caller may hand
  // in a destination that shares nothing, but a failed copy must leave it
  // intact.
  BSTR copied = nullptr;
  // A null string copies as null, which is a valid empty BSTR, so no allocation is needed.
  if (source->vt == VT_BSTR && source->bstrVal) {
    copied = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (!copied) return E_OUTOFMEMORY;
  }
  const HRESULT cleared = VariantClear(destination);
  if (FAILED(cleared)) {
    SysFreeString(copied);
    return cleared;
  }
  // The union is copied whole and then the owned parts are replaced: the string by its fresh copy,
  // the object with a reference of its own, so source and destination can each be cleared
  // independently.
  std::memcpy(destination, source, sizeof *destination);
  if (source->vt == VT_BSTR) destination->bstrVal = copied;
  if (source->vt == VT_DISPATCH && destination->pdispVal) destination->pdispVal->AddRef();
  return S_OK;
}
