/*
 * Watches the launcher browser's navigations and reads the login page's script values.
 * CheckGameHandOff runs before each navigation: it stores the named server and, for a hand-off
 * address, opens the game window. ReadPortalOverrides calls four page functions and stores each
 * string result in the shared settings.
 */
#include "launcher/login_flow.h"

#include "app/launcher_settings.h"
#include "launcher/kavro_dlg.h"

namespace {

constexpr char16_t kServerNameMarker[] = u"server_name=";
constexpr char16_t kHandOffMarker[] = u"client=1";

// The text after the first "server_name=", up to the next "&"; empty when
// the address names no server. Plain substrings of the whole address: no
// parsing, no decoding.
CString ServerNameIn(const CString& address) {
  const int marker = address.Find(kServerNameMarker);
  if (marker < 0) return CString();
  // For "a?server_name=s1&x=2" the marker is at 2; Mid(14) leaves "s1&x=2", and Left(2) cuts at
  // "&" to give "s1".
  CString name = address.Mid(marker + static_cast<int>(std::char_traits<char16_t>::length(kServerNameMarker)));
  if (const int end = name.Find(u'&'); end >= 0) name = name.Left(end);
  return name;
}

}  // namespace

bool CheckGameHandOff(LPCWSTR address, void* context) {
  const CString text(address);
  // Overwritten on every watched navigation, and emptied when the address names no server.
  LauncherSettings.serverName = ServerNameIn(text);
  if (text.Find(kHandOffMarker) < 0) return false;
  static_cast<CKavroDlg*>(context)->OpenGameWindow(address);
  LauncherSettings.cachedLoginRefUrl.Empty();
  return true;
}

void ReadPortalOverrides(CHtmlCtrl* control) {
  struct Override {
    const char16_t* member;
    CString PortalLinks::*field;
  };
  static constexpr Override kOverrides[] = {
      {u"loginPayUrl", &PortalLinks::payUrl},
      {u"loginForumUrl", &PortalLinks::forumUrl},
      {u"loginServiceUrl", &PortalLinks::serviceUrl},
      {u"loginOfficalUrl", &PortalLinks::homeUrl},
  };
  const CStringArray noArguments;
  for (const Override& o : kOverrides) {
    VARIANT result = control->CallPageScript(o.member, noArguments);
    // Only string results replace a field, and a null string becomes empty; VariantClear frees
    // every result, whatever its type.
    if (result.vt == VT_BSTR) LauncherSettings.portal.*o.field = CString(result.bstrVal ? result.bstrVal : u"");
    VariantClear(&result);
  }
}
