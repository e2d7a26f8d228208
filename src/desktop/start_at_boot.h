// Starting the client at login: one value under the Run key, named after the
// executable and holding its path, and the process-wide belief whether it is
// set. The platform keeps the value as the user's own autostart entry, so no
// administrator is needed; the access message means that the user's autostart
// folder cannot be written.
#pragma once

#include "platform/core/types.h"

// The Run key under HKEY_LOCAL_MACHINE.
inline constexpr WCHAR kRunKeyPath[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// 1 while the Run value is believed to be set; 0 at process start.
extern LONG startAtBootEnabled;

// Writes the Run value and tells the user how it went.
void EnableStartAtBoot();
// Removes the Run value and tells the user how it went.
void DisableStartAtBoot();
// Sets the belief from the Run value, silently, and returns it.
LONG QueryStartAtBoot();
