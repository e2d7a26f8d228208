#include "launcher/kavro_dlg.h"

#include "app/launcher_settings.h"
#include "app/settings_load.h"
#include "desktop/default_browser.h"
#include "desktop/start_at_boot.h"
#include "launcher/launcher_layout.h"
#include "launcher/login_flow.h"
#include "launcher/timing_trace.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/module.h"

using namespace kavro::launcher;

namespace {

class LoadInProgress {
 public:
  explicit LoadInProgress(bool& flag) : m_flag(flag) { m_flag = true; }
  ~LoadInProgress() { m_flag = false; }
  LoadInProgress(const LoadInProgress&) = delete;
  LoadInProgress& operator=(const LoadInProgress&) = delete;

 private:
  bool& m_flag;
};

// With the timing trace on, the login page's document-complete callback is
// wrapped so that its moment is written; the wrapper then runs the callback
// the login flow installed.
DocumentCompleteCallback g_tracedDocumentComplete = nullptr;

void TraceDocumentComplete(CHtmlCtrl* control) {
  TraceTiming("document");
  if (g_tracedDocumentComplete) g_tracedDocumentComplete(control);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKavroDlg, CStandardDialog)
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_CLOSE_BTN, &CKavroDlg::OnCancel)
ON_BN_CLICKED(IDC_MIN_BTN, &CKavroDlg::OnMinimizeButton)
ON_BN_CLICKED(IDC_HOME_BTN, &CKavroDlg::OnHomeButton)
ON_BN_CLICKED(IDC_FORUM_BTN, &CKavroDlg::OnForumButton)
ON_BN_CLICKED(IDC_SERVICE_BTN, &CKavroDlg::OnServiceButton)
ON_BN_CLICKED(IDC_PAY_BTN, &CKavroDlg::OnPayButton)
END_MESSAGE_MAP()

CKavroDlg::CKavroDlg(CWnd* pParent) : CStandardDialog(kControlTemplateId, pParent) {
  m_hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kLauncherIconId));
}

CKavroDlg::~CKavroDlg() {
  delete m_pGameWindow;
  m_pGameWindow = nullptr;
  delete m_pMinimizeRect;
  m_pMinimizeRect = nullptr;
}

BOOL CKavroDlg::OnInitDialog() {
  CStandardDialog::OnInitDialog();

  // No move, no insert-after window: the size changes and the dialog comes
  // to the top. The background window takes this size when it places itself.
  SetWindowPos(nullptr, 0, 0, kLauncherWidth, kLauncherHeight, SWP_NOMOVE);

  // Nothing is loaded yet: the first timer tick brings the login page.
  m_browser.CreateFromPlaceholder(this, kPlaceholderTop, kPlaceholderRight, kPlaceholderBottom);
  m_browser.MoveWindow(&kBrowserRect, TRUE);

  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left;

  CButtonEx* const buttons[] = {&m_btnClose, &m_btnMinimize, &m_btnHome, &m_btnForum, &m_btnService, &m_btnPay};
  for (std::size_t i = 0; i < std::size(kLauncherButtons); ++i) {
    const LauncherButton& entry = kLauncherButtons[i];
    const RECT rect = ButtonRect(entry, width);
    if (entry.id == IDC_MIN_BTN) m_pMinimizeRect = new RECT(rect);
    buttons[i]->Create(nullptr, entry.style, rect, this, entry.id);
    buttons[i]->SetBitmaps(entry.normalBitmap, entry.hoverBitmap, entry.pressedBitmap);
  }

  SetTimer(kSettingsTimerId, kSettingsTimerPeriodMs, nullptr);
  QueryStartAtBoot();
  return TRUE;
}

HCURSOR CKavroDlg::OnQueryDragIcon() { return m_hIcon; }

void CKavroDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSettingsTimerId) return;
  if (m_bLoadingSettings) return;
  TraceTiming("tick");
  bool loaded = false;
  {
    LoadInProgress guard(m_bLoadingSettings);
    loaded = LoadLauncherSettings();
  }
  if (!loaded) return;
  KillTimer(kSettingsTimerId);
  NavigateToLoginPage();
}

void CKavroDlg::NavigateToLoginPage() {
  if (!m_browser.GetSafeHwnd()) return;
  // The login flow's callbacks: the hand-off to the game window and the
  // page's portal addresses.
  DocumentCompleteCallback documentComplete = &ReadPortalOverrides;
  if (TimingTraceEnabled()) {
    g_tracedDocumentComplete = documentComplete;
    documentComplete = &TraceDocumentComplete;
  }
  m_browser.NavigateWithCallbacks(LauncherSettings.loginPageUrl, &CheckGameHandOff, this, documentComplete);
}

void CKavroDlg::OpenGameWindow(LPCWSTR address) {
  CWnd* background = GetParent();
  if (!m_pGameWindow) {
    m_pGameWindow = new CGameDlg;
    m_pGameWindow->Create(kGameTemplateId, background);
  }
  m_pGameWindow->ShowWindow(SW_SHOWMAXIMIZED);
  if (background) background->ShowWindow(SW_HIDE);
  ShowWindow(SW_HIDE);
  m_pGameWindow->OpenGamePage(address);
  // From inside the browser's own before-navigate event: the hand-off
  // navigation is cancelled by the caller.
  m_browser.NavigateWithCallbacks(u"about:blank", nullptr, nullptr, nullptr);
}

void CKavroDlg::ReturnToLauncher() {
  if (m_pGameWindow) {
    m_pGameWindow->OpenGamePage(u"about:blank");
    m_pGameWindow->ShowWindow(SW_HIDE);
  }
  if (CWnd* background = GetParent()) background->ShowWindow(SW_SHOW);
  ShowWindow(SW_SHOW);
  // The page's values are read once only: no document callback now.
  m_browser.NavigateWithCallbacks(LauncherSettings.loginPageUrl, &CheckGameHandOff, this, nullptr);
}

BOOL CKavroDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter and Esc belong to the login page: they must neither press a
  // dialog button nor close the launcher.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return FALSE;
  return CStandardDialog::PreTranslateMessage(pMsg);
}

void CKavroDlg::MinimizeLauncher() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CKavroDlg::OnMinimizeButton() { MinimizeLauncher(); }
void CKavroDlg::OnHomeButton() { OpenInDefaultBrowser(LauncherSettings.portal.homeUrl); }
void CKavroDlg::OnForumButton() { OpenInDefaultBrowser(LauncherSettings.portal.forumUrl); }
void CKavroDlg::OnServiceButton() { OpenInDefaultBrowser(LauncherSettings.portal.serviceUrl); }
void CKavroDlg::OnPayButton() { OpenInDefaultBrowser(LauncherSettings.portal.payUrl); }
