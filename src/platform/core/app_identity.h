// How the desktop recognises the client: its icon and the window class that every top-level
// window carries (WM_CLASS) and that Desktop Entries name (StartupWMClass), so
// that docks, taskbars and application menus tie a running window to its
// launcher whatever the stamped executable's file is called.
#pragma once

namespace kavro::platform {

inline constexpr char kDesktopWindowClass[] = "kavro";

// The client's icon resource: the windows' icon on the desktop and the
// launchers' icon.
inline constexpr unsigned kClientIconId = 128;

}  // namespace kavro::platform
