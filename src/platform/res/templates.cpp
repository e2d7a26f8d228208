#include "platform/res/templates.h"

#include <map>
#include <utility>

namespace kavro::res {

void RegisterBuiltinTemplates();  // the client's own templates (builtin_templates.cpp)

namespace {

struct Registry {
  std::map<UINT, DialogTemplate> dialogs;
  std::map<UINT, MenuTemplate> menus;
};

Registry& TheRegistry() {
  static Registry registry;
  static const bool builtins_registered = [] {
    RegisterBuiltinTemplates();
    return true;
  }();
  (void)builtins_registered;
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
