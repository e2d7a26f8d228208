// The login flow: the launcher watches where the login page navigates. An
// address with "client=1" is the game's and goes to the game window; every
// watched address names the chosen server after "server_name=". Once the
// login page has first loaded, it may name the portal pages itself.
#pragma once

#include "browser/html_ctrl.h"

// Before each navigation of the launcher's browser; `context` is the
// launcher's control dialog. True cancels the navigation: the game window
// took the address.
bool CheckGameHandOff(LPCWSTR address, void* context);

// After the login page's first document: its portal addresses replace those
// built from the channel.
void ReadPortalOverrides(CHtmlCtrl* control);
