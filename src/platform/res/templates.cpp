/*
 * Keeps dialog and menu templates in two id-keyed maps inside one lazily built table, which also
 * implements the window manager's TemplateSource interface. The first call through TheTable builds
 * the table with the built-in templates and installs it as the source. Later registrations add to
 * the same maps or overwrite entries in them.
 */
#include "platform/res/templates.h"

#include <map>
#include <utility>

#include "platform/res/builtin_templates.h"

namespace kavro::res {

namespace {

class TemplateTable final : public kavro::platform::TemplateSource {
 public:
  // The built-in templates go straight into the maps: going through the
  // Register functions here would re-enter the table's initialisation.
  TemplateTable() { AddBuiltinTemplates(m_dialogs, m_menus); }

  std::optional<DialogTemplate> FindDialog(UINT id) const override {
    const auto it = m_dialogs.find(id);
    if (it == m_dialogs.end()) return std::nullopt;
    return it->second;
  }
  std::optional<MenuTemplate> FindMenu(UINT id) const override {
    const auto it = m_menus.find(id);
    if (it == m_menus.end()) return std::nullopt;
    return it->second;
  }

  // operator[] means that registering an id that already exists replaces its template, a built-in
  // one included.
  void Add(UINT id, DialogTemplate tmpl) { m_dialogs[id] = std::move(tmpl); }
  void Add(UINT id, MenuTemplate tmpl) { m_menus[id] = std::move(tmpl); }

 private:
  std::map<UINT, DialogTemplate> m_dialogs;
  std::map<UINT, MenuTemplate> m_menus;
};

TemplateTable& TheTable() {
  static TemplateTable table;
  // Runs once, right after the table is constructed, so any first use of this module installs the
  // table without a call to InstallTemplates.
  [[maybe_unused]] static const bool installed = (kavro::platform::SetTemplateSource(&table), true);
  return table;
}

}  // namespace

std::optional<DialogTemplate> FindDialogTemplate(UINT id) { return TheTable().FindDialog(id); }

std::optional<MenuTemplate> FindMenuTemplate(UINT id) { return TheTable().FindMenu(id); }

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl) { TheTable().Add(id, std::move(tmpl)); }

void RegisterMenuTemplate(UINT id, MenuTemplate tmpl) { TheTable().Add(id, std::move(tmpl)); }

void InstallTemplates() { kavro::platform::SetTemplateSource(&TheTable()); }

}  // namespace kavro::res
