// The client's own dialog templates and menu, added to the template registry
// when it is first used.
#pragma once

#include <map>

#include "platform/res/templates.h"

namespace kavro::res {

void AddBuiltinTemplates(std::map<UINT, DialogTemplate>& dialogs, std::map<UINT, MenuTemplate>& menus);

}  // namespace kavro::res
