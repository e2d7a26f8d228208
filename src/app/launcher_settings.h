// The process-wide settings record: what the channel tag configures and what
// the login flow learns. Filled by LoadLauncherSettings; lives for the whole
// process.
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

// The fields of a tag text, split at the first "spid||" and the first
// "shortCutName||" as the settings load does.
struct ChannelTagFields {
  CString loginPageUrl;
  CString spid;
  CString shortCutName;
  bool spidKeyFound = false;
  bool shortCutNameKeyFound = false;
};
ChannelTagFields SplitChannelTagText(const CString& text);

// The four portal addresses for a channel identifier: "http://", the portal
// redirect host, "/url.php?url=", the page's query value, "&spid=", spid.
PortalLinks PortalLinksFor(const CString& spid);

// Fills LauncherSettings.portal from LauncherSettings.spid.
void BuildPortalLinks();
