// What the browser control adds to a navigation: from NavigateWithCallbacks
// to the one-shot document-complete callback for the demo login page, through
// CHtmlCtrl in a dialog placed on the display by the presenter (host
// dressing, the before-navigate callback, the body styling after the
// document), against a plain WebKit view in a GTK window doing
// webkit_web_view_load_uri until load-changed reports WEBKIT_LOAD_FINISHED,
// in the same process and run. Both draw in software. The control is measured
// twice: with GLib's loop running the events, as the baseline's, and inside
// the window manager's modal loop, as the client runs it.
// Needs a display (xvfb-run) and the demo site, which it starts itself from
// the build tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "browser/html_ctrl.h"
#include "platform/core/utf.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/res/templates.h"
#include "platform/web/wait.h"
#include "platform/web/web_context.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr UINT kBenchDialog = 9401;
constexpr int kWidth = 603;
constexpr int kHeight = 321;

std::string g_page;  // the login page's address

pid_t StartSite(std::string& origin) {
  char self[PATH_MAX] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  std::string program = self;
  program = program.substr(0, program.rfind('/')) + "/../src/demo-site/kavro-demo-site";
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char port_flag[] = "--port";
  char port[] = "0";
  char* argv[] = {program.data(), port_flag, port, nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char c = 0;
  while (pid > 0) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0 || read(out[0], &c, 1) != 1 || c == '\n') break;
    origin += c;
  }
  close(out[0]);
  return pid;
}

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
  int finished = 0;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(data);
                   }),
                   &finished);
  // The first load starts the page's process and fills the caches.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), g_page.c_str());
  kavro::web::WaitUntil([&] { return finished > 0; }, 15s);
  for (auto _ : state) {
    const int before = finished;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), g_page.c_str());
    if (!kavro::web::WaitUntil([&] { return finished > before; }, 15s)) state.SkipWithError("no load");
  }
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PlainWebKitLoad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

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

// Runs events until `done`: GLib's loop alone (as the baseline does), or the
// window manager's modal loop with the presenter, as the client runs.
bool RunUntil(const std::function<bool()>& done, bool modal_loop) {
  if (!modal_loop) return kavro::web::WaitUntil(done, 15s);
  const std::uint64_t deadline = kavro::platform::ClockMs() + 15000;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, nullptr);
  kavro::platform::RunModalLoop([&] { return done() || kavro::platform::ClockMs() > deadline; });
  KillTimer(nullptr, timer);
  return done();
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
  const std::u16string page = kavro::platform::FromUtf8(g_page);
  host.m_browser.NavigateWithCallbacks(page.c_str(), &Watch, &host, &Completed);
  RunUntil([&] { return g_completed > 0; }, modal_loop);
  for (auto _ : state) {
    const int before = g_completed;
    host.m_browser.NavigateWithCallbacks(page.c_str(), &Watch, &host, &Completed);
    if (!RunUntil([&] { return g_completed > before; }, modal_loop)) state.SkipWithError("no document");
  }
  host.DestroyWindow();
}
void BM_HtmlCtrlNavigate(benchmark::State& state) { HtmlCtrlNavigate(state, false); }
void BM_HtmlCtrlNavigateInModalLoop(benchmark::State& state) { HtmlCtrlNavigate(state, true); }
BENCHMARK(BM_HtmlCtrlNavigate)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);
BENCHMARK(BM_HtmlCtrlNavigateInModalLoop)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

// Prints each run and, at the end, the control's median time as a ratio of
// the plain view's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double plain = m_times["BM_PlainWebKitLoad"];
    if (plain <= 0) return;
    std::printf("CHtmlCtrl / plain WebKit: %.3f\n", m_times["BM_HtmlCtrlNavigate"] / plain);
    std::printf("CHtmlCtrl in the modal loop / plain WebKit: %.3f\n",
                m_times["BM_HtmlCtrlNavigateInModalLoop"] / plain);
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  // A private profile: the benchmark must not write into the user's.
  char folder[] = "/tmp/kavro-html-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_DATA_HOME", (std::string(folder) + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(folder) + "/cache").c_str(), 1);
  if (!kavro::gtk::Initialize(&argc, &argv)) {
    std::fputs("no display: run under xvfb-run\n", stderr);
    return 1;
  }
  std::string origin;
  pid_t site = -1;
  if (const char* given = std::getenv("KAVRO_DEMO_SITE_URL")) {
    origin = given;
  } else {
    site = StartSite(origin);
  }
  if (origin.empty()) {
    std::fputs("the demo site did not start\n", stderr);
    return 1;
  }
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  g_page = origin + "/login.html";

  // Repetitions of the two alternate, so that a busy moment of the machine
  // does not fall on one side only.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (site > 0) {
    kill(site, SIGTERM);
    waitpid(site, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
