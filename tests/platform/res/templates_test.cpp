/*
 * Checks the table of dialog and menu templates. It tests the fields of three client dialogs, the
 * settings menu's shape, and ids that are not found. It also checks that once InstallTemplates has
 * run, CreateDialogParamW and LoadMenuW resolve numeric ids through this table. FindDialogTemplate
 * and FindMenuTemplate look in separate tables.
 */
#include "platform/res/templates.h"

#include <gtest/gtest.h>

#include "platform/core/dialog.h"
#include "platform/core/menu.h"
#include "platform/core/menu_flags.h"
#include "platform/res/game_title.h"

namespace kavro::res {
namespace {

// Dialog 1007 has no controls, while 102 and 130 each have one static placeholder. The
// has_placeholder field picks which branch a case takes.
TEST(Templates, ClientDialogs) {
  const struct {
    UINT id;
    DWORD style, ex_style;
    SHORT cx, cy;
    std::u16string caption;
    WORD point_size;
    std::u16string placeholder_text;  // the one static control, if any
    SHORT px, py, pcx, pcy;
    bool has_placeholder;
  } cases[] = {
      {1007, 0x10C00048, 0x00040000, 1008, 601, kGameTitle, 8, u"", 0, 0, 0, 0, false},
      {102, 0x80000040, 0, 504, 300, u"", 9, u"", 43, 177, 17, 15, true},
      {130, 0x80CF0048, 0, 321, 186, kGameTitle, 8, u"静态", 0, 0, 17, 8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto tmpl = FindDialogTemplate(c.id);
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->style, c.style);
    EXPECT_EQ(tmpl->ex_style, c.ex_style);
    EXPECT_EQ(tmpl->cx, c.cx);
    EXPECT_EQ(tmpl->cy, c.cy);
    EXPECT_EQ(tmpl->caption, c.caption);
    // All three dialogs share this font face and weight 400, so these are not per-case fields.
    EXPECT_EQ(tmpl->font_face, u"MS Shell Dlg");
    EXPECT_EQ(tmpl->point_size, c.point_size);
    EXPECT_EQ(tmpl->weight, 400);
    if (!c.has_placeholder) {
      EXPECT_TRUE(tmpl->controls.empty());
      // A dialog without a placeholder skips the control checks, since there is no controls[0] to
      // read.
      continue;
    }
    ASSERT_EQ(tmpl->controls.size(), 1u);
    const DialogControl& placeholder = tmpl->controls[0];
    EXPECT_EQ(placeholder.id, -1);
    EXPECT_EQ(placeholder.class_name, u"STATIC");
    EXPECT_EQ(placeholder.text, c.placeholder_text);
    EXPECT_EQ(placeholder.style, 0x50020000u);  // WS_CHILD | WS_VISIBLE | WS_GROUP
    EXPECT_EQ(placeholder.x, c.px);
    EXPECT_EQ(placeholder.y, c.py);
    EXPECT_EQ(placeholder.cx, c.pcx);
    EXPECT_EQ(placeholder.cy, c.pcy);
  }
}

TEST(Templates, SettingsMenuIsOnePopupOfThreeItems) {
  const auto menu = FindMenuTemplate(147);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 1u);
  // Only the MF_POPUP bit is tested, so other flag bits on the popup do not fail the check.
  EXPECT_TRUE(menu->items[0].flags & MF_POPUP);
  const auto& items = menu->items[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 32780u);
  EXPECT_EQ(items[0].text, u"全屏 F8");
  EXPECT_EQ(items[0].flags, 0u);
  EXPECT_EQ(items[1].id, 32781u);
  EXPECT_EQ(items[1].text, u"开机启动");
  // Only the second item starts checked; the other two carry no flags.
  EXPECT_EQ(items[1].flags, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(items[2].id, 32782u);
  EXPECT_EQ(items[2].text, u"清理缓存");
  EXPECT_EQ(items[2].flags, 0u);
}

TEST(Templates, MissingIdsAreNotFound) {
  EXPECT_FALSE(FindDialogTemplate(103));
  EXPECT_FALSE(FindMenuTemplate(148));
  // Id 102 exists as a dialog, yet the menu lookup must not find it.
  EXPECT_FALSE(FindMenuTemplate(102)) << "dialogs and menus are separate tables";
}

TEST(Templates, TheTableIsWhereTheWindowManagerFindsTemplatesById) {
  // Clearing any earlier source first ensures that the window manager sees only what
  // InstallTemplates sets up.
  kavro::platform::SetTemplateSource(nullptr);
  InstallTemplates();
  HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(102), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(GetDlgItem(dialog, -1), nullptr) << "the browser's placeholder";
  DestroyWindow(dialog);
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(147));
  ASSERT_NE(menu, nullptr);
  // Submenu 0 is the single popup, and its three items match the template checked above.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 3);
  DestroyMenu(menu);
  // A template registered later is found the same way.
  DialogTemplate extra;
  extra.style = WS_POPUP;
  // The platform lookup finds id 4321 even though it was registered after InstallTemplates.
  RegisterDialogTemplate(4321, extra);
  EXPECT_TRUE(kavro::platform::FindDialogTemplate(4321));
}

}  // namespace
}  // namespace kavro::res
