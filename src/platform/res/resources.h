// The executable's resource table: raw resources (bitmaps, the icon, the PNG
// background) by type and name, and the string table. The bytes are compiled
// into the executable as a GResource bundle built from the files under res/.
//
// Formats of the raw bytes:
//   RT_BITMAP    a device-independent bitmap without its file header: a 40-byte
//                BITMAPINFOHEADER, then 24-bit bottom-up rows padded to 4 bytes
//   RT_ICON      a PNG file (32-bit RGBA)
//   u"PNG"       a PNG file
// Dialog templates and menus are served as structures by templates.h.
#pragma once

#include <optional>
#include <string>

#include "platform/core/types.h"

// Predefined resource types.
inline const LPCWSTR RT_BITMAP = MAKEINTRESOURCEW(2);
inline const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCEW(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(5);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
inline const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCEW(14);

// The executable's module handle as the resource functions know it. There is
// only one module; any handle, null included, means the executable.
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();

// Finds a resource by name and type. Each is an integer resource
// (MAKEINTRESOURCEW), a string ("#185" means the integer 185), compared
// without regard to ASCII case. Null when there is no such resource.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
DWORD SizeofResource(HMODULE module, HRSRC resource);  // 0 for null
HGLOBAL LoadResource(HMODULE module, HRSRC resource);  // null for null
LPVOID LockResource(HGLOBAL data);                     // read-only bytes; null for null
BOOL FreeResource(HGLOBAL data);                       // resources live as long as the process

// Copies string `id` into `buffer` (at most max - 1 units, then a terminator)
// and returns the units copied; 0 for a missing string. With max 0, stores in
// *(LPCWSTR*)buffer a read-only pointer to the string, which is not
// terminated, and returns its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max);

namespace kavro::res {

// String table entry of a file error: kFileErrorStringBase + cause, with %1
// standing for the file's path.
inline constexpr UINT kFileErrorStringBase = 61856;
// The name that stands for the file's path in those messages when the path is empty.
inline constexpr UINT kUnnamedFileStringId = 61440 + 2;

std::optional<std::u16string> LoadString(UINT id);

}  // namespace kavro::res
