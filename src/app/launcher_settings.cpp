#include "app/launcher_settings.h"

#include <string_view>

#include "app/channel_tag_format.h"
#include "app/portal_host.h"

ChannelTagFields SplitChannelTagText(const CString& text) {
  ChannelTagFields fields;
  CString rest = text;
  // Both keys are looked for in the whole text before anything is cut.
  const int p = rest.Find(kSpidKey);
  const int s = rest.Find(kShortCutNameKey);
  if (s >= 0) {
    fields.shortCutNameKeyFound = true;
    fields.shortCutName = rest.Mid(s + static_cast<int>(std::u16string_view(kShortCutNameKey).size()));
    rest = rest.Left(s);
  }
  if (p >= 0) {
    fields.spidKeyFound = true;
    const int value_start = p + static_cast<int>(std::u16string_view(kSpidKey).size());
    // With the keys in the other order, "spid||" now lies beyond the cut
    // text: the identifier is empty and the text stays as it is.
    if (value_start < rest.GetLength()) fields.spid = rest.Mid(value_start);
    if (p < rest.GetLength()) rest = rest.Left(p);
  }
  fields.loginPageUrl = rest;
  return fields;
}

PortalLinks PortalLinksFor(const CString& spid) {
  const auto address = [&](const char16_t* page) {
    return CString(u"http://") + kPortalRedirectHost + u"/url.php?url=" + page + u"&spid=" + spid;
  };
  PortalLinks links;
  links.payUrl = address(u"pay");
  links.homeUrl = address(u"main");
  links.forumUrl = address(u"bbs");
  links.serviceUrl = address(u"kf");
  return links;
}

void BuildPortalLinks() { LauncherSettings.portal = PortalLinksFor(LauncherSettings.spid); }
