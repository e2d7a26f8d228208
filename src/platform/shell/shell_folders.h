// Special folders: the shell names a folder by a CSIDL value and hands out
// its location as an item list, which the caller turns into a path and frees
// with CoTaskMemFree. The folders map onto the XDG directories:
//   CSIDL_DESKTOPDIRECTORY  the desktop folder (XDG_DESKTOP_DIR)
//   CSIDL_APPDATA           $XDG_DATA_HOME; its quick-launch subfolder
//                           (kQuickLaunchSubfolder) is the user's launchers
//   CSIDL_INTERNET_CACHE    the web engine's disk cache
// A folder that does not exist is not found, except the application-data
// folder and its launchers folder, which are made on first use as the desktop
// makes them.
#pragma once

#include "platform/core/types.h"

inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_INTERNET_CACHE = 0x0020;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

// One element of an item list: its size in bytes (this field included), then
// its data. A list ends with an element of size 0. Ours hold one element whose
// data is the folder's path in UTF-16 with its terminator.
#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

// S_OK and a list the caller frees with CoTaskMemFree; E_INVALIDARG for an
// unknown folder or a null out pointer, E_FAIL when the folder does not exist.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);

// Writes the list's path (at most MAX_PATH units with the terminator) into
// `path`; FALSE, with an empty path, for a list that holds none or one too long.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);

// The folder's path into a MAX_PATH buffer; with `create`, a missing folder is
// made first (with its parents).
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);

// The task allocator of the shell and COM.
LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID block);
