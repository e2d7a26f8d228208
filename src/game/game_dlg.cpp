// CGameDlg's window: its layout around the browser, the close confirmation,
// the keys it keeps from the page or passes on, and full screen with the
// taskbar entry and sizing border it takes away and gives back. The caption
// buttons and the menu are in game_commands.cpp.
#include "game/game_dlg.h"

namespace {

constexpr WCHAR kCloseQuestion[] = u"是否要关闭游戏";

}  // namespace

IMPLEMENT_DYNAMIC(CGameDlg, CSkinDialogBase)

BEGIN_MESSAGE_MAP(CGameDlg, CSkinDialogBase)
ON_WM_SYSCOMMAND()
ON_WM_SIZING()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CGameDlg::CGameDlg() : CSkinDialogBase(kGameTemplateId) {}

CGameDlg::~CGameDlg() {
  // The page goes before anything of the window it lives in.
  if (m_browser.GetSafeHwnd()) m_browser.DestroyWindow();
}

BOOL CGameDlg::OnInitDialog() {
  CSkinDialogBase::OnInitDialog();
  // Without a browser the window still opens; it just shows no page.
  m_browser.CreateFromPlaceholder(this, 0, kGameInitialWidth, kGameInitialHeight);
  SetWindowPos(nullptr, 0, 0, kGameInitialWidth, kGameInitialHeight, 0);
  CenterWindow();
  FitBrowser();
  m_bLayoutDone = true;
  // An owned window gets no taskbar entry of its own unless it asks for one.
  ModifyStyleEx(0, WS_EX_APPWINDOW);
  return TRUE;
}

void CGameDlg::OpenGamePage(LPCWSTR address) {
  m_strGameAddress = address ? address : u"";
  // A control whose creation failed has no browser to navigate.
  if (address && m_browser.GetSafeHwnd()) m_browser.NavigateWithCallbacks(address, nullptr, nullptr, nullptr);
}

void CGameDlg::FitBrowser() {
  if (!m_browser.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  m_browser.MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
}

void CGameDlg::OnSysCommand(UINT nID, LPARAM lParam) { CSkinDialogBase::OnSysCommand(nID, lParam); }

void CGameDlg::OnSizing(UINT fwSide, LPRECT pRect) {
  CSkinDialogBase::OnSizing(fwSide, pRect);
  FitBrowser();
}

void CGameDlg::OnSize(UINT nType, int cx, int cy) {
  CSkinDialogBase::OnSize(nType, cx, cy);
  if (m_bLayoutDone) FitBrowser();
}

void CGameDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CSkinDialogBase::OnActivate(nState, pWndOther, bMinimized);
  if (m_bLayoutDone) FitBrowser();
  UpdateWindow();
}

void CGameDlg::OnClose() {
  // The window neither hides nor destroys itself: its owner does that when
  // the message arrives, after this box has closed.
  if (MessageBox(kCloseQuestion, u"", MB_YESNO) != IDYES) return;
  CWnd* owner = GetParent();
  // Without an owner the message goes to the thread's queue.
  ::PostMessageW(owner ? owner->m_hWnd : nullptr, WM_GAME_CLOSED, kGameClosedParam,
                 static_cast<LPARAM>(kGameClosedParam));
}

BOOL CGameDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_RETURN:
      case VK_ESCAPE:
        // The page's keys: they neither press a dialog button nor close the
        // window.
        return FALSE;
      case VK_F5:
        // The page must not reload itself behind the client's back.
        return TRUE;
      case VK_F8:
        ToggleFullScreen();
        return FALSE;  // the page sees F8 too
      default:
        break;
    }
  }
  return CSkinDialogBase::PreTranslateMessage(pMsg);
}

void CGameDlg::ToggleFullScreen() {
  if (m_bFullScreen) {
    // Leaving: the taskbar entry and the sizing border come back.
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW, 0);
    ModifyStyle(0, WS_THICKFRAME, 0);
  } else {
    // Entering: a full-screen game has neither.
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW, 0);
    ModifyStyle(WS_THICKFRAME, 0, 0);
  }
  CSkinDialogBase::ToggleFullScreen();
}
