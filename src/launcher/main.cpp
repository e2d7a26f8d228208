// The client's entry: the presenter on the display, then the
// framework's entry, which runs the application object.
#include <cstdio>

#include "launcher/kavro_app.h"
#include "launcher/timing_trace.h"
#include "platform/gtk/presenter.h"
#include "platform/shell/module.h"

CKavroApp theApp;

int main(int argc, char** argv) {
  kavro::launcher::TraceTiming("main");
  // Without a display the launcher could only run unseen and end at once;
  // say why instead of ending quietly as if it had been used.
  if (!kavro::gtk::Initialize(&argc, &argv)) {
    std::fputs("kavro: no display to show the launcher on (is DISPLAY set?)\n", stderr);
    return 1;
  }
  const int status =
      AfxWinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(GetCommandLineW()), SW_SHOWNORMAL);
  kavro::gtk::Shutdown();
  return status;
}
