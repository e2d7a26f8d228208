// The common-controls library's start-up call: a program names the sets of
// control classes it is about to use, and the call registers them for the
// process.
//
// Here the built-in window classes (dialogs, buttons, statics) are all the
// controls the window manager draws, and they exist from the start. No other
// common control (list views, progress bars, ...) can be created, and none is
// pretended: registering a set only records, process-wide, that the program
// asked for it, so that the platform can tell whether start-up ran.
#pragma once

#include "platform/core/types.h"

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
  DWORD dwICC;   // ICC_* bits
};
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8);

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
inline constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
inline constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
inline constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
inline constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
inline constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
inline constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
inline constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
inline constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
inline constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
inline constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
inline constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
inline constexpr DWORD ICC_PAGESCROLLER_CLASS = 0x00001000;
inline constexpr DWORD ICC_NATIVEFNTCTL_CLASS = 0x00002000;
inline constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
inline constexpr DWORD ICC_LINK_CLASS = 0x00008000;

// TRUE once the sets are registered. FALSE, registering nothing, for a null
// pointer, a dwSize other than sizeof(INITCOMMONCONTROLSEX), or bits that
// name no set.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

namespace kavro::platform {

// Whether every set in `icc` has been registered in this process (since the
// window manager's last reset).
bool CommonControlsRegistered(DWORD icc);

}  // namespace kavro::platform
