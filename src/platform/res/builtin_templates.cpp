// The client's dialog templates and its menu.
#include "platform/res/builtin_templates.h"
#include "platform/core/menu_flags.h"
#include "platform/res/game_title.h"

namespace kavro::res {

void AddBuiltinTemplates(std::map<UINT, DialogTemplate>& dialogs, std::map<UINT, MenuTemplate>& menus) {
  constexpr DWORD kPlaceholderStyle = 0x50020000;  // WS_CHILD | WS_VISIBLE | WS_GROUP

  // The launcher's translucent background window.
  DialogTemplate background;
  background.style = 0x10C00048;     // WS_VISIBLE | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS
  background.ex_style = 0x00040000;  // WS_EX_APPWINDOW
  background.cx = 1008;
  background.cy = 601;
  background.caption = kGameTitle;
  background.font_face = u"MS Shell Dlg";
  background.point_size = 8;
  background.weight = 400;
  dialogs[1007] = background;

  // The launcher's colour-keyed control dialog.
  DialogTemplate control;
  control.style = 0x80000040;  // WS_POPUP | DS_SETFONT
  control.cx = 504;
  control.cy = 300;
  control.font_face = u"MS Shell Dlg";
  control.point_size = 9;
  control.weight = 400;
  control.controls.push_back({-1, u"STATIC", u"", kPlaceholderStyle, 0, 43, 177, 17, 15});
  dialogs[102] = control;

  // The game window.
  DialogTemplate game;
  game.style =
      0x80CF0048;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | min/max boxes | DS_SETFONT | DS_FIXEDSYS
  game.cx = 321;
  game.cy = 186;
  game.caption = kGameTitle;
  game.font_face = u"MS Shell Dlg";
  game.point_size = 8;
  game.weight = 400;
  game.controls.push_back({-1, u"STATIC", u"静态", kPlaceholderStyle, 0, 0, 0, 17, 8});
  dialogs[130] = game;

  // The game window's settings menu.
  MenuTemplate settings;
  settings.items.push_back({0,
                            u"",
                            MF_POPUP,
                            {
                                {32780, u"全屏 F8", 0, {}},
                                {32781, u"开机启动", MF_CHECKED, {}},
                                {32782, u"清理缓存", 0, {}},
                            }});
  menus[147] = settings;
}

}  // namespace kavro::res
