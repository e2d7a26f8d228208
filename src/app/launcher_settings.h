// Filling the settings record from the channel tag's text: the text's fields
// and the portal addresses they give. The record itself is
// settings/settings_record.h.
#pragma once

#include "settings/settings_record.h"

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
