// CKavroDlg: the launcher's control dialog. A colour-keyed, see-through
// dialog lying exactly over the background window; it carries the login
// page's browser, the close and minimise buttons and the four portal
// buttons, and runs the one-second timer that loads the channel's settings
// and then starts the login page.
#pragma once

#include "browser/html_ctrl.h"
#include "game/game_dlg.h"
#include "skin/button_ex.h"
#include "skin/standard_dialog.h"

class CKavroDlg : public CStandardDialog {
 public:
  explicit CKavroDlg(CWnd* pParent);
  ~CKavroDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;

  // Minimises the background window; this dialog, an owned pop-up, leaves
  // the screen and comes back with it.
  void MinimizeLauncher();

  // Shows the game window (made at the first hand-off, kept afterwards) with
  // the game's address, hides the launcher and empties its browser, which
  // watches nothing until the launcher comes back.
  void OpenGameWindow(LPCWSTR address);
  // The user closed the game: the game window is emptied and hidden, the
  // launcher comes back with the login page, watched again.
  void ReturnToLauncher();

  // The minimise button's rectangle in client coordinates; null before
  // OnInitDialog.
  RECT* m_pMinimizeRect = nullptr;
  // The game window, owned; null until the first hand-off.
  CGameDlg* m_pGameWindow = nullptr;
  // The login page.
  CHtmlCtrl m_browser;

 protected:
  HCURSOR OnQueryDragIcon();
  void OnTimer(UINT_PTR nIDEvent);
  void OnMinimizeButton();
  void OnHomeButton();
  void OnForumButton();
  void OnServiceButton();
  void OnPayButton();

  DECLARE_MESSAGE_MAP()

 private:
  // The one place where the login page is opened with the login flow's
  // callbacks; nothing is loaded into a browser that could not be created.
  void NavigateToLoginPage();

  HICON m_hIcon = nullptr;
  CButtonEx m_btnClose;
  CButtonEx m_btnMinimize;
  CButtonEx m_btnHome;
  CButtonEx m_btnForum;
  CButtonEx m_btnService;
  CButtonEx m_btnPay;
  // A tick that arrives while a load waits on its message box starts no
  // second load.
  bool m_bLoadingSettings = false;
};
