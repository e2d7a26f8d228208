#include "platform/res/templates.h"

#include <map>
#include <utility>

#include "platform/res/builtin_templates.h"

namespace kavro::res {

namespace {

struct Registry {
  std::map<UINT, DialogTemplate> dialogs;
  std::map<UINT, MenuTemplate> menus;
};

// The built-in templates are added straight into the maps while the registry
// is being made; going through the Register functions here would re-enter
// this initialisation.
Registry& TheRegistry() {
  static Registry registry = [] {
    Registry r;
    AddBuiltinTemplates(r.dialogs, r.menus);
    return r;
  }();
  return registry;
}

}  // namespace

std::optional<DialogTemplate> FindDialogTemplate(UINT id) {
  auto& dialogs = TheRegistry().dialogs;
  auto it = dialogs.find(id);
  if (it == dialogs.end()) return std::nullopt;
  return it->second;
}

std::optional<MenuTemplate> FindMenuTemplate(UINT id) {
  auto& menus = TheRegistry().menus;
  auto it = menus.find(id);
  if (it == menus.end()) return std::nullopt;
  return it->second;
}

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl) { TheRegistry().dialogs[id] = std::move(tmpl); }

void RegisterMenuTemplate(UINT id, MenuTemplate tmpl) { TheRegistry().menus[id] = std::move(tmpl); }

}  // namespace kavro::res
