// ShellExecuteW: opens a file or an address with the desktop's default
// handler for it (GIO's default application, as xdg-open does). The verb
// "taskbarpin" exists on the designed platform only: here it does nothing and
// reports failure, since desktops offer programs no pinning call.
#pragma once

#include <functional>
#include <string>

#include "platform/core/show_commands.h"
#include "platform/core/types.h"

// Results of 32 or below are errors.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;

// The verb null or "open": `file` is an address (a scheme followed by ':') or
// a path of an existing file or folder; success returns a value above 32. Any
// other verb returns SE_ERR_NOASSOC; a missing path SE_ERR_FNF. `parameters`,
// `directory` and `show` do not apply to a default handler and are ignored.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show);

namespace kavro::platform {

// Hands an address (UTF-8) to the desktop; true when a handler took it.
using UriLauncher = std::function<bool(const std::string& uri)>;

// Tests replace the desktop with a recorder; null restores the desktop.
// Returns the previous launcher.
UriLauncher SetUriLauncher(UriLauncher launcher);

// Sees every call before it is carried out (the verb empty for the default
// one), so that tests can tell which requests were made, including those that
// do nothing here. Null removes it; returns the previous observer.
using ShellExecuteObserver = std::function<void(const std::u16string& verb, const std::u16string& file)>;
ShellExecuteObserver SetShellExecuteObserver(ShellExecuteObserver observer);

}  // namespace kavro::platform
