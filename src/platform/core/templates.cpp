/*
 * Keeps the installed template source in a function-local static pointer and forwards dialog and
 * menu lookups by id to it; while no source is installed, every lookup answers no template.
 */
#include "platform/core/templates.h"

namespace kavro::platform {
namespace {

const TemplateSource*& Source() {
  static const TemplateSource* source = nullptr;
  return source;
}

}  // namespace

void SetTemplateSource(const TemplateSource* source) { Source() = source; }

std::optional<DialogTemplate> FindDialogTemplate(UINT id) {
  if (Source() == nullptr) return std::nullopt;
  return Source()->FindDialog(id);
}

std::optional<MenuTemplate> FindMenuTemplate(UINT id) {
  if (Source() == nullptr) return std::nullopt;
  return Source()->FindMenu(id);
}

}  // namespace kavro::platform
