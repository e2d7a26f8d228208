// Shortcuts to the client: a launcher on the desktop (made once, when
// missing) and one in the user's applications folder (rewritten at every
// start). Every failure is silent: the operations only report it.
#pragma once

#include "platform/core/types.h"

// Set as the first step of InstallShortcuts: shortcuts are attempted at most
// once per process, whatever the outcome.
extern int shortcutsAttempted;

// Honours the command-line word "noshortcut" and the shortcut name "no";
// names the shortcuts after the channel's shortcut name or the executable.
void InstallShortcuts();

bool CreateDesktopShortcut(LPCWSTR name, LPCWSTR target, LPCWSTR workingDirectory);
bool CreateQuickLaunchShortcut(LPCWSTR name, LPCWSTR target, LPCWSTR workingDirectory);
bool CreateShellLink(LPCWSTR folder, LPCWSTR name, LPCWSTR target, LPCWSTR workingDirectory);

// True when a search for exactly this path finds an entry (a folder counts);
// false for a path of MAX_PATH units or more, without searching.
bool FileExists(LPCWSTR path);
