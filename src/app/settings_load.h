// Loading the launcher's settings from the channel tag of the executable's
// own file; the launcher's timer calls it once a second until it succeeds.
#pragma once

// True when the executable's file was opened and read to the end, whether or
// not it holds a tag; false when it cannot be opened (after telling the user
// why), when a file error occurs while reading (silently), or while an earlier
// call is still waiting for the user to close its message box.
bool LoadLauncherSettings();
