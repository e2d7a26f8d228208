// Dialog and menu templates as the window manager builds dialogs and menus
// from them, and where it finds them by id: a template source that a higher
// layer installs (the executable's resource table fills it). The window
// manager itself holds no templates; without a source no id is found.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace kavro::platform {

struct DialogControl {
  int id = 0;                 // -1 for a static placeholder
  std::u16string class_name;  // "STATIC", "BUTTON", ...
  std::u16string text;
  DWORD style = 0;
  DWORD ex_style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::u16string caption;
  std::u16string font_face;  // with DS_SETFONT
  WORD point_size = 0;
  WORD weight = 400;
  std::vector<DialogControl> controls;
};

struct MenuItem {
  UINT id = 0;                  // command id; 0 for a pop-up or a separator
  std::u16string text;          // empty for a separator
  UINT flags = 0;               // MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP as in the resource
  std::vector<MenuItem> items;  // the pop-up's items
};

struct MenuTemplate {
  std::vector<MenuItem> items;  // the menu bar; each pop-up holds its items
};

class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  virtual std::optional<DialogTemplate> FindDialog(UINT id) const = 0;
  virtual std::optional<MenuTemplate> FindMenu(UINT id) const = 0;
};

// The source must live as long as it is installed; null removes it.
void SetTemplateSource(const TemplateSource* source);

// The installed source's template of that id, if any.
std::optional<DialogTemplate> FindDialogTemplate(UINT id);
std::optional<MenuTemplate> FindMenuTemplate(UINT id);

}  // namespace kavro::platform
