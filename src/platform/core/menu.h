// Menus: creation, menus from templates, item states, the window's system
// menu and pop-up tracking. With a display the presenter shows a real menu;
// headless, a responder installed by the test chooses the item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/menu_flags.h"
#include "platform/core/types.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // destroys its submenus too
BOOL IsMenu(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_submenu, LPCWSTR text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
// The template is given as MAKEINTRESOURCEW(id) and found with
// kavro::platform::FindMenuTemplate.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);            // -1 for a pop-up or a bad position
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);  // the previous check state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // the previous state, or -1
UINT GetMenuState(HMENU menu, UINT item, UINT flags);    // -1 when there is no such item
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max_count, UINT flags);
// The window's own copy of the system menu (Restore, Move, Size, Minimize,
// Maximize, Close), made on first request; `revert` drops the copy.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Modal until an item is chosen or the menu is dismissed. With TPM_RETURNCMD
// returns the chosen id; otherwise posts WM_COMMAND (the item id in the low
// word) to the owner and returns whether an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

namespace kavro::platform {

struct MenuItemView {
  UINT id = 0;  // 0 for a pop-up or a separator
  std::u16string text;
  UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
  std::vector<MenuItemView> items;
};

struct MenuRequest {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  POINT at{};
  UINT flags = 0;
  std::vector<MenuItemView> items;  // the menu as shown, states included
};

// Chooses an item: its command id, or 0 to dismiss the menu. Runs inside the
// menu's modal loop, so it may advance the clock. Choosing a grayed or
// disabled item counts as dismissing.
using MenuResponder = std::function<UINT(const MenuRequest&)>;
MenuResponder SetMenuResponder(MenuResponder responder);
// The presenter installs a real pop-up menu here; null restores the headless path.
void SetMenuPresenter(MenuResponder presenter);
// The menus shown since the last call, oldest first, at most the latest 64;
// the record is cleared.
std::vector<MenuRequest> TakeShownMenus();

}  // namespace kavro::platform
