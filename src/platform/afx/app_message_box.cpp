/*
 * Shows the application's message boxes. The caption and owner come from one process-wide identity
 * that the application fills in, and a box whose caller named no icon gets one chosen by its
 * button type.
 */
#include "platform/afx/app_message_box.h"

namespace kavro::afx {

AppIdentity& CurrentAppIdentity() {
  static AppIdentity identity;
  return identity;
}

UINT WithDefaultIcon(UINT type) {
  // Any icon bits from the caller are kept as given. For example, plain MB_YESNO becomes MB_YESNO
  // | MB_ICONQUESTION, while MB_RETRYCANCEL is left without an icon.
  if ((type & MB_ICONMASK) != 0) return type;
  switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return type | MB_ICONQUESTION;
    default:
      return type;
  }
}

}  // namespace kavro::afx

int AfxMessageBox(LPCWSTR text, UINT type, UINT /*help_id*/) {
  const auto& identity = kavro::afx::CurrentAppIdentity();
  HWND owner = identity.owner ? identity.owner() : nullptr;
  return MessageBoxW(owner, text, identity.name.c_str(), kavro::afx::WithDefaultIcon(type));
}
