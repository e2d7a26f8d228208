// The running module: its handle, its file's path and the process's command
// line. There is one module, the executable; its path is the one that
// platform/core/module_path.h resolves.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

// Null or the executable's own name gives the executable's handle (the same
// handle the resource functions use); any other name gives null.
HMODULE GetModuleHandleW(LPCWSTR module_name);

// Copies the executable's full path for a null or the executable's handle.
// Returns the units copied without the terminator; when the path does not
// fit, copies size - 1 units and a terminator and returns size with
// ERROR_INSUFFICIENT_BUFFER. Another module or a zero size: 0.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR filename, DWORD size);

// The process's arguments joined into one command line by the rules that
// split it again: an argument with a blank, a tab or a quote, or an empty
// one, is quoted; backslashes before a quote are doubled. The pointer stays
// valid for the process's life (until a test sets another line).
LPCWSTR GetCommandLineW();

namespace kavro::platform {

// Joins arguments as GetCommandLineW does.
std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments);

// Tests pretend the process was started with this command line; Clear
// restores the real one.
void SetCommandLineOverride(std::u16string command_line);
void ClearCommandLineOverride();

}  // namespace kavro::platform
