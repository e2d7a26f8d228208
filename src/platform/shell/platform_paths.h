// Where the desktop keeps the things the client writes or cleans, and the
// pieces of a path that differ from the platform the client was designed for.
// Every directory is read from the environment at call time (HOME and the
// XDG_* variables), so a sandboxed home set by a test or a launcher wrapper is
// honoured; nothing is cached.
#pragma once

#include <string>

namespace kavro::platform {

// (The directory separator is kPathSeparator in platform/core/types.h.)

// The extension of a shortcut file: a Desktop Entry.
inline constexpr char16_t kShortcutExtension[] = u".desktop";

// Appended to the application-data folder to reach the folder of launchers
// that the desktop's application menu lists (the quick-launch folder).
inline constexpr char16_t kQuickLaunchSubfolder[] = u"/applications";

// $HOME, or the password database's home when HOME is unset or empty.
std::u16string HomeDirectory();

// $XDG_CONFIG_HOME, $XDG_DATA_HOME, $XDG_CACHE_HOME, each with its documented
// default under the home directory when unset, empty or not absolute.
std::u16string ConfigHomeDirectory();
std::u16string DataHomeDirectory();
std::u16string CacheHomeDirectory();

// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs under the
// config home, else $HOME/Desktop.
std::u16string DesktopDirectory();

// The web engine's cache folder (its disk and offline-application caches and
// nothing else: the cache cleaning empties it) and its website data
// (cookies, storage, HSTS and every other kind of site data).
std::u16string WebCacheDirectory();
std::u16string WebDataDirectory();

// The folder where the client's icon is installed for launchers, and the
// icon's name as Desktop Entries name it.
std::u16string IconThemeAppsDirectory();
inline constexpr char16_t kIconName[] = u"kavro";

}  // namespace kavro::platform
