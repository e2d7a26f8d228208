// Menus and pop-up tracking.
#include "platform/core/menu.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/core/shown_record.h"
#include "platform/core/templates.h"
#include "platform/core/window_state.h"

using namespace kavro::platform;
using namespace kavro::platform::detail;

namespace {

// `id` is meaningful only when `submenu` is null, and `submenu` is a handle into Menus::all.
struct Item {
  UINT id = 0;
  std::u16string text;
  UINT flags = 0;
  HMENU submenu = nullptr;
};

struct Menu {
  std::vector<Item> items;
  bool popup = false;
};

// `all` owns every menu, keyed by a handle made from `next`. The presenter, when set, answers in
// place of the responder, and `shown` records each tracked pop-up.
struct Menus {
  std::map<HMENU, std::unique_ptr<Menu>> all;
  std::uintptr_t next = 0x20000;
  MenuResponder responder;
  MenuResponder presenter;
  ShownRecord<MenuRequest> shown;
};

Menus& M() {
  static Menus menus;
  return menus;
}

Menu* FindMenu(HMENU h) {
  auto it = M().all.find(h);
  return it == M().all.end() ? nullptr : it->second.get();
}

// Each handle is the counter after a step of 4: the first is 0x20004 and the next 0x20008. The
// counter only grows, so handles are not reissued.
HMENU NewMenu(bool popup) {
  M().next += 4;
  HMENU h = reinterpret_cast<HMENU>(M().next);
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  M().all[h] = std::move(menu);
  return h;
}

// The item addressed by command (searching submenus) or by position.
Item* FindItem(HMENU h, UINT item, UINT flags) {
  // By position, only this menu's own entries count, pop-ups included. By command, the search is
  // depth-first in item order and the first match wins. Pop-up entries and separators never match
  // by command.
  Menu* m = FindMenu(h);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
  for (Item& it : m->items) {
    if (it.submenu) {
      if (Item* found = FindItem(it.submenu, item, flags)) return found;
    } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
      return &it;
    }
  }
  return nullptr;
}

// Submenus are built before their parent entry is appended, because AppendMenuW rejects a pop-up
// whose menu is unknown.
void Fill(HMENU h, const std::vector<kavro::platform::MenuItem>& items) {
  for (const auto& src : items) {
    if (src.flags & MF_POPUP) {
      HMENU sub = NewMenu(true);
      Fill(sub, src.items);
      AppendMenuW(h, (src.flags & ~MF_POPUP) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), src.text.c_str());
    } else {
      AppendMenuW(h, src.flags, src.id, src.text.c_str());
    }
  }
}

// Pop-up entries are shown with id 0 and their nested items.
std::vector<MenuItemView> View(HMENU h) {
  std::vector<MenuItemView> out;
  if (Menu* m = FindMenu(h))
    for (const Item& it : m->items)
      out.push_back(
          {it.submenu ? 0 : it.id, it.text, it.flags, it.submenu ? View(it.submenu) : std::vector<MenuItemView>{}});
  return out;
}

// An id of 0 means dismissed. A grayed or disabled item, or an id not found in any submenu, also
// yields null.
const Item* Chosen(HMENU h, UINT id) {
  const Item* it = id ? FindItem(h, id, MF_BYCOMMAND) : nullptr;
  return (it && !(it->flags & (MF_GRAYED | MF_DISABLED))) ? it : nullptr;
}

// Example: a maximized window with a thick frame and a minimize box gets Restore and Minimize
// enabled, while Move, Size and Maximize are grayed. Close is never touched.
void UpdateSystemMenu(HWND hwnd, HMENU menu) {
  const bool min = IsIconic(hwnd), max = IsZoomed(hwnd);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  auto set = [&](UINT id, bool enabled) { EnableMenuItem(menu, id, enabled ? MF_ENABLED : MF_GRAYED); };
  set(SC_RESTORE, min || max);
  set(SC_MOVE, !min && !max);
  set(SC_SIZE, !min && !max && (style & WS_THICKFRAME));
  set(SC_MINIMIZE, !min && (style & WS_MINIMIZEBOX));
  set(SC_MAXIMIZE, !max && (style & WS_MAXIMIZEBOX));
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }
BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

// Ownership is moved out before erasing, so the items stay readable while their submenus are
// destroyed recursively.
BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  auto owned = std::move(M().all[menu]);
  M().all.erase(menu);
  for (const Item& it : owned->items)
    if (it.submenu) DestroyMenu(it.submenu);
  return TRUE;
}

// A pop-up entry must name an existing menu, or nothing is appended. Separator text is dropped.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_submenu, LPCWSTR text) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  Item item;
  item.flags = flags;
  if (flags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(id_or_submenu);
    if (!FindMenu(item.submenu)) return FALSE;
  } else {
    item.id = static_cast<UINT>(id_or_submenu);
  }
  if (text && !(flags & MF_SEPARATOR)) item.text = text;
  m->items.push_back(std::move(item));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // By command the item may sit in a submenu, so every menu is scanned for the entry with that
  // address. A removed pop-up entry's submenu is destroyed with it.
  Item* it = FindItem(menu, item, flags);
  if (!it) return FALSE;
  for (auto& [h, owner] : M().all) {
    for (auto i = owner->items.begin(); i != owner->items.end(); ++i)
      if (&*i == it) {
        if (i->submenu) DestroyMenu(i->submenu);
        owner->items.erase(i);
        return TRUE;
      }
  }
  return FALSE;
}

// Only integer ids are accepted. Template entries with MF_POPUP become new pop-up submenus.
HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const auto tmpl = kavro::platform::FindMenuTemplate(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  if (!tmpl) return nullptr;
  HMENU menu = NewMenu(false);
  Fill(menu, tmpl->items);
  return menu;
}

// Returns null for an entry that is not a pop-up.
HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<std::size_t>(position)].submenu;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const Item& it = m->items[static_cast<std::size_t>(position)];
  return it.submenu ? static_cast<UINT>(-1) : it.id;
}

// Only the MF_CHECKED bit of `flags` is applied. The result is the old bit, either 0 or
// MF_CHECKED.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Item* it = FindItem(menu, item, flags);
  if (!it) return static_cast<DWORD>(-1);
  const DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

// Both the grayed and disabled bits are replaced, so MF_ENABLED clears them. The old pair is
// returned.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Item* it = FindItem(menu, item, flags);
  if (!it) return -1;
  const BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Item* it = FindItem(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  return it->flags & ~MF_POPUP;
}

// A null buffer or a size of 0 or less reports the full length. Otherwise the text is cut to
// max_count - 1 and terminated, so "Open" with max_count 3 gives "Op" and returns 2.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max_count, UINT flags) {
  Item* it = FindItem(menu, item, flags);
  if (!it) return 0;
  if (!buffer || max_count <= 0) return static_cast<int>(it->text.size());
  const int n = std::min<int>(static_cast<int>(it->text.size()), max_count - 1);
  std::copy_n(it->text.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

// `revert` destroys the copy and returns null, and the next call rebuilds it. Item states are
// refreshed on every call.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (revert) {
    if (w->system_menu) DestroyMenu(w->system_menu);
    w->system_menu = nullptr;
    return nullptr;
  }
  if (!w->system_menu) {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, SC_RESTORE, u"&Restore");
    AppendMenuW(m, MF_STRING, SC_MOVE, u"&Move");
    AppendMenuW(m, MF_STRING, SC_SIZE, u"&Size");
    AppendMenuW(m, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
    AppendMenuW(m, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
    w->system_menu = m;
  }
  UpdateSystemMenu(hwnd, w->system_menu);
  return w->system_menu;
}

// Any window using this menu as its system menu gets its states refreshed before the view is
// taken. The request is recorded before it is answered.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!FindMenu(menu) || !IsWindow(owner)) return FALSE;
  auto hold = Hold(owner);
  for (const auto& [h, window] : S().windows)
    if (window->system_menu == menu) UpdateSystemMenu(h, menu);
  SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
  SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  MenuRequest request{menu, owner, {x, y}, flags, View(menu)};
  M().shown.Add(request);
  // The answer comes from inside the menu's modal loop: timers and posted
  // messages keep being dispatched if the responder lets time pass.
  PushLoopHandler([](MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  });
  // The presenter is used whenever one is set. With neither installed, the choice is 0 and the
  // menu counts as dismissed.
  const MenuResponder answer = M().presenter ? M().presenter : M().responder;
  const UINT choice = answer ? answer(request) : 0;
  PopLoopHandler();
  if (IsWindow(owner)) SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
  // The responder may destroy the menu, so the choice is resolved only if it still exists. With
  // TPM_RETURNCMD the id is returned and nothing is posted.
  const Item* item = FindMenu(menu) ? Chosen(menu, choice) : nullptr;
  if (!item) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(item->id);
  if (!(flags & TPM_NONOTIFY) && IsWindow(owner))
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(item->id), 0), 0);
  return TRUE;
}

namespace kavro::platform {

// Returns the previous responder so a caller can restore it. Setting the presenter returns
// nothing.
MenuResponder SetMenuResponder(MenuResponder responder) { return std::exchange(M().responder, std::move(responder)); }
void SetMenuPresenter(MenuResponder presenter) { M().presenter = std::move(presenter); }
std::vector<MenuRequest> TakeShownMenus() { return M().shown.Take(); }

namespace detail {

void ShowSystemMenu(HWND hwnd, POINT at) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  const UINT id = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, hwnd, nullptr));
  // A chosen command is sent to the window as WM_SYSCOMMAND with the menu position.
  if (id && IsWindow(hwnd)) SendMessageW(hwnd, WM_SYSCOMMAND, id, MAKELPARAM(at.x, at.y));
}

// The handle counter is not reset, so handles from before the reset are not reissued.
void ResetMenus() {
  auto& m = M();
  m.all.clear();
  m.responder = nullptr;
  m.presenter = nullptr;
  m.shown.Clear();
}

}  // namespace detail
}  // namespace kavro::platform
