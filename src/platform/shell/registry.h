// The registry. Keys with a meaning on the desktop are backed by it:
//  - HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run: each
//    value is the user's own autostart entry NAME.desktop in
//    $XDG_CONFIG_HOME/autostart (~/.config/autostart by default), which the
//    desktop session starts when the user logs in; its data is the entry's
//    command. An entry the session was told not to start (Hidden=true,
//    X-GNOME-Autostart-enabled=false) reads as absent.
//  - HKEY_CLASSES_ROOT\SCHEME\shell\open\command: read-only; its default value
//    is the command of the desktop's default handler of SCHEME addresses in
//    Windows command-line form, with "%1" where the address goes.
// Every other key lives in a small file-backed store under
// $XDG_CONFIG_HOME/kavro/registry. Functions return a system error code.
#pragma once

#include "platform/core/types.h"
#include "platform/shell/win_error.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u));

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

struct SECURITY_ATTRIBUTES;

// Opening with KEY_SET_VALUE (part of KEY_WRITE) fails with
// ERROR_ACCESS_DENIED where the key's storage cannot be written: for the Run
// key, when the autostart folder (or, before it exists, its nearest existing
// parent) has no write permission bit for the caller -- the owner bit for its
// owner, the group bit for its group, the others bit otherwise, and any write
// bit for the superuser, whose bypass of permissions is deliberately not
// counted -- or lies on a read-only file system.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM desired, PHKEY result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR class_name, DWORD options, REGSAM desired,
                        SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);

// Without a buffer, *data_size receives the size the value needs. With one,
// the value is copied when it fits in *data_size bytes; otherwise nothing is
// written, *data_size receives the size needed and the result is
// ERROR_MORE_DATA. A string value's size counts its terminating NUL.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD data_size);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD reserved, DWORD type, const BYTE* data, DWORD data_size);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR value_name);
LSTATUS RegCloseKey(HKEY key);
