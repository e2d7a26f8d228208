// CWinApp: the application object. One instance, constructed before the entry
// function runs; AfxWinMain runs InitInstance and then either the message
// loop (Run) or, when InitInstance returns FALSE, ExitInstance at once.
#pragma once

#include <string>

#include "platform/afx/cmd_target.h"
#include "platform/afx/wnd.h"

inline constexpr UINT ID_HELP = 0xE146;
// The string resource that names the application when it has one.
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // Without a name, the application is named by its title string resource
  // (looked up when AfxWinMain starts) or, without one, after its
  // executable's file name without extension.
  explicit CWinApp(LPCWSTR lpszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  virtual int ExitInstance();  // the exit code: WM_QUIT's, or 0
  virtual int Run();           // the message loop, until WM_QUIT
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  void SetRegistryKey(LPCWSTR lpszRegistryKey);

  LPCWSTR m_pszAppName = nullptr;
  LPCWSTR m_pszExeName = nullptr;
  LPCWSTR m_pszRegistryKey = nullptr;
  LPCWSTR m_pszProfileName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPWSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  CWnd* m_pMainWnd = nullptr;

 protected:
  void OnHelp();
  MSG m_msgCur{};

  DECLARE_MESSAGE_MAP()

 private:
  std::u16string m_appName;
  std::u16string m_exeName;
  std::u16string m_registryKey;
  std::u16string m_cmdLine;
  bool m_bNamed = false;  // the constructor was given the name
  void SetAppName(std::u16string name);
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPWSTR, int);
};

CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// The entry the client's main calls: InitInstance, then Run or (when it
// returns FALSE) ExitInstance; the result is the process's exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show);
