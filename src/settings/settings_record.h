// The process-wide settings record: what the channel tag configures and what
// the login flow learns. Filled by the settings load; read by the launcher,
// the game window and the desktop integration; lives for the whole process.
// A library of its own, below everything that reads or writes it.
#pragma once

#include "platform/afx/cstring.h"

struct PortalLinks {
  CString payUrl;
  CString homeUrl;
  CString forumUrl;
  CString serviceUrl;
};

struct LauncherSettingsRecord {
  CString loginPageUrl;
  CString spid;
  CString shortCutName;  // the shortcuts' name; "no" switches shortcuts off
  PortalLinks portal;
  CString serverName;
  CString cachedLoginRefUrl;
};

extern LauncherSettingsRecord LauncherSettings;
