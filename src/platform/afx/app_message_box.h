// The application-wide message box: captioned with the application's name,
// owned by the main window (or the active pop-up), with the default icons the
// framework gives a box whose caller named none.
#pragma once

#include <functional>
#include <string>

#include "platform/core/message_box.h"
#include "platform/core/types.h"

int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT help_id = 0);

namespace kavro::afx {

// What the application object tells the message box about itself.
struct AppIdentity {
  std::u16string name;          // caption of every box
  std::function<HWND()> owner;  // main window or the active pop-up; may be empty
};

AppIdentity& CurrentAppIdentity();

// The icon a box of this type gets when the caller gave none.
UINT WithDefaultIcon(UINT type);

}  // namespace kavro::afx
