// Opening a web address in the user's default browser: the browser's own
// command, read once per run from the http association, started with the
// address as its last argument.
#pragma once

#include "platform/core/types.h"

// The association's key under HKEY_CLASSES_ROOT, used as written.
inline constexpr WCHAR kHttpOpenCommandKey[] = u"\\http\\shell\\open\\command";

// The default browser's command, looked up once per process.
struct BrowserCommandCache {
  bool lookedUp = false;
  // The command line cut before its quoted placeholder; 1024 bytes.
  WCHAR command[512] = {};
};

// The process-wide cache.
BrowserCommandCache& TheBrowserCommandCache();

// True when a browser process was started from the association's command.
// Without an association the address goes to the shell (and the result is
// false). The address always reaches the browser as one argument; one that
// begins with "-" reaches nobody (false).
bool OpenInDefaultBrowser(LPCWSTR address);
