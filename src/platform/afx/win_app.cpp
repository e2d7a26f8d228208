/*
 * Implements CWinApp. The constructor registers the instance as the application and publishes its
 * name and message-box owner through CurrentAppIdentity. AfxWinMain fills in the instance handle,
 * command line and show state, installs the templates, and may rename the application from its
 * title resource. It then runs InitInstance and either Run or ExitInstance. Run drives the
 * platform's modal loop, and ExitInstance returns the WM_QUIT wParam kept in m_msgCur.
 */
#include "platform/afx/win_app.h"

#include <utility>

#include "platform/afx/app_message_box.h"
#include "platform/core/module_path.h"
#include "platform/core/window_manager.h"
#include "platform/res/resources.h"
#include "platform/res/templates.h"

namespace {

// A single pointer, so the instance constructed last is the one registered.
CWinApp*& TheApp() {
  static CWinApp* app = nullptr;
  return app;
}

// The executable's file name without its extension: the part after the last
// '/', up to its last '.'.
std::u16string ExecutableBaseName() {
  std::u16string path = kavro::platform::ModuleFilePath();
  const auto slash = path.find_last_of(u'/');
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of(u'.');
  // The dot > 0 check keeps a leading-dot name whole: "/opt/app/.hidden" stays ".hidden", while
  // "/opt/app/viewer.bin" gives "viewer".
  if (dot != std::u16string::npos && dot > 0) name.resize(dot);
  return name;
}

// The owner of application message boxes: the main window, or the pop-up of
// its family that is active.
HWND AppBoxOwner() {
  CWnd* main = AfxGetMainWnd();
  HWND active = GetActiveWindow();
  if (!main || !main->m_hWnd) return active;
  // An active pop-up whose root owner is the main window takes the box, so the box stacks above
  // that pop-up. An active window of another family falls back to the main window.
  if (active && GetAncestor(active, GA_ROOTOWNER) == main->m_hWnd) return active;
  return main->m_hWnd;
}

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_bNamed(lpszAppName != nullptr) {
  m_exeName = ExecutableBaseName();
  // The exposed pointer points into the member copy, so it stays valid as long as the application
  // does.
  m_pszExeName = m_exeName.c_str();
  TheApp() = this;
  kavro::afx::CurrentAppIdentity().owner = &AppBoxOwner;
  SetAppName(lpszAppName ? std::u16string(lpszAppName) : m_exeName);
}

void CWinApp::SetAppName(std::u16string name) {
  m_appName = std::move(name);
  m_pszAppName = m_appName.c_str();
  // The profile name shares the application name's storage, and SetAppName updates both pointers
  // at once.
  m_pszProfileName = m_pszAppName;
  kavro::afx::CurrentAppIdentity().name = m_appName;
}

CWinApp::~CWinApp() {
  // Only the registered instance clears the registration and the published identity, so destroying
  // another instance leaves the current one in place.
  if (TheApp() == this) {
    TheApp() = nullptr;
    kavro::afx::CurrentAppIdentity() = {};
  }
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

// When the loop reports 1, the pending WM_QUIT is removed into m_msgCur, so ExitInstance returns
// its wParam. Otherwise m_msgCur keeps what it held, which is zero by default.
int CWinApp::Run() {
  // Ends on WM_QUIT (kept for the exit code) or when nothing can come any more.
  if (kavro::platform::RunModalLoop([] { return false; }) == 1)
    PeekMessageW(&m_msgCur, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return AfxPreTranslateMessage(*pMsg) ? TRUE : FALSE; }

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
  // A null key is stored as an empty string.
  m_registryKey = lpszRegistryKey ? lpszRegistryKey : u"";
  m_pszRegistryKey = m_registryKey.c_str();
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return TheApp(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int show) {
  CWinApp* app = AfxGetApp();
  // Without a constructed application, the result is -1 and nothing runs.
  if (!app) return -1;
  app->m_hInstance = instance;
  app->m_cmdLine = command_line ? command_line : u"";
  // m_lpCmdLine points into the application's own copy of the command line.
  app->m_lpCmdLine = app->m_cmdLine.data();
  app->m_nCmdShow = show;
  // Dialogs and menus made by id find the executable's templates.
  kavro::res::InstallTemplates();
  WCHAR title[256];
  // The title resource is consulted only when the constructor got no name. A result above 0 means
  // the string was found, and it is cut to 255 units plus the terminator.
  if (!app->m_bNamed && LoadStringW(instance, AFX_IDS_APP_TITLE, title, 256) > 0) app->SetAppName(title);
  if (!app->InitInstance()) {
    // On FALSE the main window, if one was made, is destroyed before ExitInstance supplies the
    // exit code, 0 unless m_msgCur changed.
    if (CWnd* main = app->m_pMainWnd; main && main->m_hWnd) main->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
