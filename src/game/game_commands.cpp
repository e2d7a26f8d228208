// CGameDlg's commands: the caption buttons of its own (settings menu, the
// portal pages, reload) and the items of its settings menu (full screen,
// start at login, clearing the browser cache).
#include "game/game_dlg.h"

#include "app/launcher_settings.h"
#include "desktop/cache_cleaning.h"
#include "desktop/default_browser.h"
#include "desktop/start_at_boot.h"
#include "platform/core/cursor.h"

namespace {

constexpr WCHAR kReloadMember[] = u"loginRefUrl";
constexpr WCHAR kClearCacheQuestion[] = u"确定要清理缓存吗？可能需要一些时间等待";
constexpr WCHAR kCacheCleared[] = u"缓存清理好了！";

// The menu opens this far above the anchor below the Settings button.
constexpr int kMenuRaise = 27;

}  // namespace

void CGameDlg::OnCaptionButton(int id) {
  const PortalLinks& portal = LauncherSettings.portal;
  switch (id) {
    case kCaptionSettings:
      ShowSettingsMenu();
      break;
    case kCaptionService:
      OpenInDefaultBrowser(portal.serviceUrl);
      break;
    case kCaptionForum:
      OpenInDefaultBrowser(portal.forumUrl);
      break;
    case kCaptionHome:
      OpenInDefaultBrowser(portal.homeUrl);
      break;
    case kCaptionPay:
      OpenInDefaultBrowser(portal.payUrl);
      break;
    case kCaptionRefresh:
      ReloadGame();
      break;
    default:
      CSkinDialogBase::OnCaptionButton(id);
      break;
  }
}

void CGameDlg::ShowSettingsMenu() {
  CMenu menu;
  if (!menu.LoadMenu(kGameMenuId)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup || !m_pBtnSettings) return;
  // The button's rectangle is in window coordinates; converted as client
  // coordinates, the anchor lies below and right of the button by the
  // client area's offset in the window.
  CPoint anchor(m_pBtnSettings->rect.right, m_pBtnSettings->rect.top);
  ClientToScreen(&anchor);
  popup->CheckMenuItem(ID_GAME_START_AT_BOOT, MF_BYCOMMAND | (startAtBootEnabled ? MF_CHECKED : MF_UNCHECKED));
  popup->TrackPopupMenu(0, anchor.x, anchor.y - kMenuRaise, this);
}

void CGameDlg::ReloadGame() {
  // A control whose creation failed has no page to ask or reload.
  if (!m_browser.GetSafeHwnd()) return;
  CString& stored = LauncherSettings.cachedLoginRefUrl;
  if (!stored.IsEmpty()) {
    m_browser.NavigateWithCallbacks(stored, nullptr, nullptr, nullptr);
    return;
  }
  const CStringArray noArguments;
  VARIANT answer = m_browser.CallPageScript(kReloadMember, noArguments);
  if (answer.vt == VT_BSTR) {
    stored = answer.bstrVal ? CString(answer.bstrVal) : CString();
    m_browser.NavigateWithCallbacks(stored, nullptr, nullptr, nullptr);
  } else {
    m_browser.NavigateWithCallbacks(m_strGameAddress, nullptr, nullptr, nullptr);
  }
  VariantClear(&answer);
}

BOOL CGameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case ID_GAME_FULLSCREEN:
      ToggleFullScreen();
      break;
    case ID_GAME_START_AT_BOOT:
      if (startAtBootEnabled) {
        DisableStartAtBoot();
      } else {
        EnableStartAtBoot();
      }
      break;
    case ID_GAME_CLEAR_CACHE:
      ClearCacheAfterAsking();
      break;
    default:
      // Choices of the system menu opened from the caption icon.
      if (IsRelayedSystemCommand(wParam)) SendMessage(WM_SYSCOMMAND, wParam, lParam);
      break;
  }
  // The frame's own OnCommand would relay the system commands a second time.
  return CDialog::OnCommand(wParam, lParam);
}

void CGameDlg::ClearCacheAfterAsking() {
  if (MessageBox(kClearCacheQuestion, u"", MB_YESNO) != IDYES) return;
  // The cleaning holds the GUI thread until it is done: the pointer says so.
  const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  ClearBrowserCache();
  ::SetCursor(previous);
  MessageBox(kCacheCleared, nullptr, MB_OK);
}
