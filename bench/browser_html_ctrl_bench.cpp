// What the browser control adds to a navigation: from NavigateWithCallbacks
// to the one-shot document-complete callback for the demo login page, through
// CHtmlCtrl in a dialog placed on the display by the presenter (host
// dressing, the before-navigate callback, the body styling after the
// document), against a plain WebKit view in a GTK window doing
// webkit_web_view_load_uri until load-changed reports WEBKIT_LOAD_FINISHED,
// in the same process and run. Both draw in software. The control is measured
// twice: with GLib's loop running the events, as the baseline's, and inside
// the window manager's modal loop, as the client runs it. Each repetition
// makes a new view and loads the page once untimed, as the baseline does.
// Needs a display (xvfb-run) and the demo site, which it starts itself from
// the build tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "browser/html_ctrl.h"
#include "platform/afx/control_container.h"
#include "platform/core/utf.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/res/templates.h"
#include "platform/web/web_context.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include "browser_bench_support.h"

#include <string>

namespace {

using namespace std::chrono_literals;

constexpr UINT kBenchDialog = 9401;
constexpr int kWidth = 603;
constexpr int kHeight = 321;

std::string g_page;  // the login page's address

void BM_PlainWebKitLoad(benchmark::State& state) {
  // The same profile and drawing as the control's engine, so that only the
  // control's own work differs.
  WebKitSettings* settings = kavro::web::NewViewSettings();
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kavro::web::SharedWebContext(), "settings", settings, nullptr));
  g_object_unref(settings);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  kavro::bench::TimePlainLoads(state, view, g_page);
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PlainWebKitLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

// The dialog the control lives in, as the launcher's.
class BenchDialog : public CDialog {
 public:
  BenchDialog() : CDialog(kBenchDialog) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_browser.CreateFromPlaceholder(this, 75, 680, 375);
    m_browser.MoveWindow(0, 0, kWidth, kHeight, TRUE);
    return TRUE;
  }
  CHtmlCtrl m_browser;
};

int g_completed = 0;  // one-shot callbacks run

bool Watch(LPCWSTR, void*) { return false; }
void Completed(CHtmlCtrl* control) {
  ++g_completed;
  control->PostMessage(WM_NULL);  // wakes the modal loop to look at the count
}

void HtmlCtrlNavigate(benchmark::State& state, bool modal_loop) {
  kavro::res::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  dialog.cx = 460;
  dialog.cy = 260;
  dialog.font_face = u"MS Shell Dlg";
  dialog.point_size = 9;
  kavro::res::DialogControl placeholder;
  placeholder.id = -1;
  placeholder.class_name = u"STATIC";
  placeholder.style = WS_CHILD | WS_VISIBLE | WS_GROUP;
  placeholder.cx = 17;
  placeholder.cy = 15;
  dialog.controls.push_back(placeholder);
  kavro::res::RegisterDialogTemplate(kBenchDialog, dialog);
  BenchDialog host;
  if (!host.Create(kBenchDialog) || !host.m_browser.HasBrowser()) {
    state.SkipWithError("no control");
    return;
  }
  // The dialog reaches the display first, as the launcher's has long before
  // its first navigation; only the presenter's loop puts it there.
  kavro::bench::Settle(&kavro::bench::RunClientLoopUntil, 200ms);
  const std::u16string page = kavro::platform::FromUtf8(g_page);
  // The count carries over from earlier repetitions.
  kavro::bench::TimeSteps(
      state, {[&] {
                const kavro::bench::Clock::time_point began = kavro::bench::Clock::now();
                host.m_browser.NavigateWithCallbacks(page.c_str(), &Watch, &host, &Completed);
                return began;
              },
              [] { return g_completed; }, modal_loop ? &kavro::bench::RunClientLoopUntil : &kavro::bench::RunGLibUntil,
              nullptr});
  host.DestroyWindow();
}
void BM_HtmlCtrlNavigate(benchmark::State& state) { HtmlCtrlNavigate(state, false); }
void BM_HtmlCtrlNavigateInModalLoop(benchmark::State& state) { HtmlCtrlNavigate(state, true); }
BENCHMARK(BM_HtmlCtrlNavigate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);
BENCHMARK(BM_HtmlCtrlNavigateInModalLoop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  return kavro::bench::RunBrowserBenchmarks(
      argc, argv,
      [](int* argc, char*** argv) {
        AfxEnableControlContainer();
        return kavro::gtk::Initialize(argc, argv);
      },
      g_page);
}
