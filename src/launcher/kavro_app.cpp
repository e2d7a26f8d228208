#include "launcher/kavro_app.h"

#include "launcher/kavro_tdlg.h"
#include "launcher/timing_trace.h"
#include "platform/afx/control_container.h"
#include "platform/core/common_controls.h"
#include "platform/gdi/gdiplus.h"

namespace {

// The drawing library's start-up token, from InitInstance to ExitInstance.
ULONG_PTR g_gdiplusToken = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CKavroApp, CWinApp)
ON_COMMAND(ID_HELP, &CKavroApp::OnHelp)
END_MESSAGE_MAP()

CKavroApp::CKavroApp() = default;

CKavroApp::~CKavroApp() = default;

BOOL CKavroApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  CWinApp::InitInstance();

  // The login page's and the game's browsers are hosted controls.
  AfxEnableControlContainer();

  // Its result is ignored: without the drawing library, pictures simply fail
  // to decode and draw.
  const Gdiplus::GdiplusStartupInput input(1, nullptr, FALSE, FALSE);
  Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);

  SetRegistryKey(kKavroRegistryKey);

  {
    CKavroTDlg launcher(nullptr);
    m_pMainWnd = &launcher;
    kavro::launcher::TraceTiming("modal");
    launcher.DoModal();
    // The window is gone by now; the framework forgot it as main window
    // when it was destroyed. Make sure nothing keeps pointing at the object.
    if (m_pMainWnd == &launcher) m_pMainWnd = nullptr;
  }
  return FALSE;
}

int CKavroApp::ExitInstance() {
  Gdiplus::GdiplusShutdown(g_gdiplusToken);
  g_gdiplusToken = 0;
  return CWinApp::ExitInstance();
}
