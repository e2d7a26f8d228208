// CKavroApp: the client's application object. It prepares the process-wide
// services the windows need, runs the launcher's background window as the
// only modal dialog of the process and, when that ends, shuts down. Its
// InitInstance always returns false, so the framework starts no message loop
// of its own and the process ends right after ExitInstance.
#pragma once

#include "platform/afx/framework.h"

// The framework's per-user profile key; the client keeps no values there.
inline constexpr WCHAR kKavroRegistryKey[] = u"应用程序向导生成的本地应用程序";

class CKavroApp : public CWinApp {
 public:
  // No application name: the framework names the application after the
  // executable's file name without extension.
  CKavroApp();
  ~CKavroApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  DECLARE_MESSAGE_MAP()
};
