// CGameDlg: the window the game runs in. A resizable skinned dialog whose
// whole client area is one browser control showing the game page; it asks
// before it closes and then only tells its owner (the launcher), which hides
// it and keeps it for the next visit. F8 and the menu switch full screen; the
// caption buttons open the portal pages, reload the game and show the menu.
#pragma once

#include "browser/html_ctrl.h"
#include "skin/skin_dialog_base.h"

// The game window's dialog template.
inline constexpr UINT kGameTemplateId = 130;

// Posted by the game window to its owner when the user confirmed closing it;
// both parameters carry kGameClosedParam.
inline constexpr UINT WM_GAME_CLOSED = WM_USER + 2;
inline constexpr WPARAM kGameClosedParam = 100;

// The settings menu shown from the Settings caption button, and its items.
inline constexpr UINT kGameMenuId = 147;
inline constexpr UINT ID_GAME_FULLSCREEN = 32780;
inline constexpr UINT ID_GAME_START_AT_BOOT = 32781;
inline constexpr UINT ID_GAME_CLEAR_CACHE = 32782;

// The browser is first made over the placeholder at (0, 0)-(1000, 600); the
// window then takes that size, frame included, before it is centred.
inline constexpr int kGameInitialWidth = 1000;
inline constexpr int kGameInitialHeight = 600;

class CGameDlg : public CSkinDialogBase {
  DECLARE_DYNAMIC(CGameDlg)

 public:
  CGameDlg();
  ~CGameDlg() override;

  // Remembers the address (empty for null) and, for a real address, loads it
  // without callbacks.
  void OpenGamePage(LPCWSTR address);

  CString m_strGameAddress;    // the address last given to OpenGamePage
  CHtmlCtrl m_browser;         // the game page
  bool m_bLayoutDone = false;  // the browser is created and placed

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnCaptionButton(int id) override;
  void ToggleFullScreen() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;

  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnSizing(UINT fwSide, LPRECT pRect);
  void OnSize(UINT nType, int cx, int cy);
  void OnClose();
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

  DECLARE_MESSAGE_MAP()

 private:
  // Moves the browser over the whole client area.
  void FitBrowser();
  void ShowSettingsMenu();
  void ReloadGame();
  void ClearCacheAfterAsking();
};
