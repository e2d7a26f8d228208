// The client's entry: the presenter when there is a display, then the
// framework's entry, which runs the application object.
#include "launcher/kavro_app.h"
#include "launcher/timing_trace.h"
#include "platform/gtk/presenter.h"
#include "platform/shell/module.h"

CKavroApp theApp;

int main(int argc, char** argv) {
  kavro::launcher::TraceTiming("main");
  const bool presented = kavro::gtk::Initialize(&argc, &argv);
  const int status =
      AfxWinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(GetCommandLineW()), SW_SHOWNORMAL);
  if (presented) kavro::gtk::Shutdown();
  return status;
}
