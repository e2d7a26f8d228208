// File listing, attributes and deletion. Symbolic links are never followed:
// a listing reports a link with FILE_ATTRIBUTE_REPARSE_POINT (and
// FILE_ATTRIBUTE_DIRECTORY too when it points at a folder, as directory links
// are reported on Windows), and deleting a link removes the link itself.
// A file is read-only when its owner has no write permission.
#pragma once

#include "platform/core/types.h"
#include "platform/shell/win_error.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// Lists the folder named by everything before the pattern's last separator;
// the last part selects entries: * any run of characters, ? one character,
// "*.*" everything; without wildcards it names one entry exactly. "." and ".."
// are listed as on Windows. INVALID_HANDLE_VALUE when the folder cannot be
// listed or nothing matches (ERROR_FILE_NOT_FOUND).
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

// The attributes of the entry a listing returned last are, when asked for
// first thing after, those the listing read.
DWORD GetFileAttributesW(LPCWSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, it takes every write
// permission away; clear, it gives the owner write permission. A link has no
// permissions of its own and is left as it is.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes);
// Deletes a file or a link; a folder is refused (ERROR_ACCESS_DENIED).
BOOL DeleteFileW(LPCWSTR path);
// Removes an empty folder, or a link (to a folder or anything else) as a link.
BOOL RemoveDirectoryW(LPCWSTR path);
