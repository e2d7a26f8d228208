// The resource table's dialog and menu templates by id: the client's own,
// added when the table is first used, and any that tests register. The table
// is the window manager's template source from its first use on (or from
// InstallTemplates), so that dialogs and menus made by id find it.
#pragma once

#include <optional>

#include "platform/core/templates.h"

namespace kavro::res {

using DialogControl = kavro::platform::DialogControl;
using DialogTemplate = kavro::platform::DialogTemplate;
using MenuItem = kavro::platform::MenuItem;
using MenuTemplate = kavro::platform::MenuTemplate;

std::optional<DialogTemplate> FindDialogTemplate(UINT id);
std::optional<MenuTemplate> FindMenuTemplate(UINT id);

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl);
void RegisterMenuTemplate(UINT id, MenuTemplate tmpl);

// Makes the table the window manager's template source now; the application
// calls it as it starts.
void InstallTemplates();

}  // namespace kavro::res
