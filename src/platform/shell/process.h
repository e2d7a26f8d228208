// Starting programs: CreateProcessW over fork and exec. The command line is
// split by the Windows rules into arguments and the program runs without a
// shell, in a session of its own, detached: nothing waits for it and no zombie
// stays behind.
#pragma once

#include "platform/core/types.h"
#include "platform/shell/win_error.h"

inline constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
inline constexpr DWORD CREATE_UNICODE_ENVIRONMENT = 0x00000400;

struct SECURITY_ATTRIBUTES {
  DWORD nLength = 0;
  LPVOID lpSecurityDescriptor = nullptr;
  BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The start-up record. Callers written for 32-bit Windows set the size field
// to 68 (the record's size there); nothing here depends on the value, and the
// window placement and standard handles it could carry are not used.
struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Starts the program. With no application name the program is the first
// argument of the command line, looked up in PATH when it names no folder.
// Returns FALSE (GetLastError tells why) when the program cannot be started:
// not found, not executable, or not a program. The environment block, when
// given, is NUL-separated and ends with an empty string; it is UTF-16 with
// CREATE_UNICODE_ENVIRONMENT. Handles are never inherited; the standard input
// is empty, output and errors go where the caller's go.
BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES process_attributes,
                    LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW startup_info,
                    LPPROCESS_INFORMATION process_information);

// Closes a handle returned by CreateProcessW.
BOOL CloseHandle(HANDLE handle);
