/*
 * Implements CMenu over menu handles. An owned CMenu destroys its menu with itself. FromHandle
 * keeps one temporary wrapper per handle in a process-wide map, which is emptied by DeleteTempMap
 * or pruned by DestroyMenu, and those wrappers never destroy their menu. Creation and loading go
 * through Attach, which takes a handle only into an empty CMenu.
 */
#include "platform/afx/menu.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/afx/wnd.h"

namespace {

// The map is keyed by handle, so repeated FromHandle calls on one menu return the same wrapper.
// The map owns the wrappers.
std::map<HMENU, std::unique_ptr<CMenu>>& Temporary() {
  static std::map<HMENU, std::unique_ptr<CMenu>> map;
  return map;
}

}  // namespace

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() {
  if (!m_bTemporary && m_hMenu) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
  // A null or invalid handle gives null, and nothing is added to the map.
  if (!::IsMenu(menu)) return nullptr;
  auto& slot = Temporary()[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
    slot->m_bTemporary = true;
  }
  return slot.get();
}

void CMenu::DeleteTempMap() { Temporary().clear(); }

BOOL CMenu::Attach(HMENU menu) {
  // An already attached CMenu refuses a new handle, so CreateMenu, CreatePopupMenu and LoadMenu
  // fail on it. They also fail when the handle they got back is not a valid menu.
  if (m_hMenu || !::IsMenu(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() { return std::exchange(m_hMenu, nullptr); }

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenuW(nullptr, MAKEINTRESOURCEW(id))); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first leaves m_hMenu null even if the destruction below fails.
  HMENU menu = Detach();
  // Wrappers of this menu and of its submenus must not outlive them.
  auto& temps = Temporary();
  for (auto it = temps.begin(); it != temps.end();) {
    // This first sweep runs while the submenus still exist, so it can only drop this menu's own
    // wrapper and wrappers already stale; the sweep after destruction drops the submenus'
    // wrappers.
    it = (it->first == menu || !::IsMenu(it->first)) ? temps.erase(it) : std::next(it);
  }
  const BOOL done = ::DestroyMenu(menu);
  for (auto it = temps.begin(); it != temps.end();) it = !::IsMenu(it->first) ? temps.erase(it) : std::next(it);
  return done;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) { return ::AppendMenuW(m_hMenu, flags, id, text); }
// The result is a temporary wrapper owned by the map, or null when that position holds no submenu.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, flags)); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  // A null owner passes a null window; the reserved argument is always 0.
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
