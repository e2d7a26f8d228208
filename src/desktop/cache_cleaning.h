// Emptying the web engine's cache: its URL-cache entries (cookies kept) and
// the files of its disk-cache folder (desktop.ini files kept).
#pragma once

#include "platform/afx/cstring.h"

// Both steps; returns when they are done. Nothing is reported.
void ClearBrowserCache();

// Deletes every URL-cache entry but the cookies; true when the enumeration
// could be started.
bool DeleteUrlCacheEntries();

// Deletes what the folder holds, depth first; the folder itself stays.
// Symbolic links are removed as links and never followed, so nothing outside
// the folder is touched. Files and folders that cannot be deleted stay. True
// when the folder could be listed; an empty path is refused, since it would
// name the root of the file system.
bool DeleteFolderContents(const CString& folder, bool keepDesktopIni);
