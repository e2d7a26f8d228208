// What the browser layer adds to a navigation: from the request to the
// document-complete report for the demo login page, through BrowserEngine
// (hook, host style sheets, the shared persistent profile), against a plain
// WebKit view doing webkit_web_view_load_uri until load-changed reports
// WEBKIT_LOAD_FINISHED, in the same process and run. Both draw in software.
// Needs a display (xvfb-run) and the demo site, which it starts itself from
// the build tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "platform/core/utf.h"
#include "platform/web/browser_engine.h"
#include "platform/web/wait.h"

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

std::string g_page;  // the login page's address

// The demo site next to this benchmark in the build tree.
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

GtkWidget* OffscreenWith(GtkWidget* view) {
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_widget_set_size_request(view, 603, 321);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  return window;
}

void BM_PlainWebKitLoad(benchmark::State& state) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, nullptr));
  g_object_unref(settings);
  GtkWidget* window = OffscreenWith(view);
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

void BM_BrowserEngineNavigate(benchmark::State& state) {
  kavro::web::BrowserEngine engine;
  GtkWidget* window = OffscreenWith(engine.Widget());
  int seen = 0;
  int completed = 0;
  engine.SetBeforeNavigateHook([&](std::u16string_view) { return ++seen, false; });
  engine.SetDocumentCompleteHook([&] { ++completed; });
  const std::u16string page = kavro::platform::FromUtf8(g_page);
  engine.Navigate(page);
  kavro::web::WaitUntil([&] { return completed > 0; }, 15s);
  for (auto _ : state) {
    const int before = completed;
    engine.Navigate(page);
    if (!kavro::web::WaitUntil([&] { return completed > before; }, 15s)) state.SkipWithError("no document");
  }
  gtk_widget_destroy(window);
}
BENCHMARK(BM_BrowserEngineNavigate)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

// Prints each run and, at the end, the engine's median time as a ratio of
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
    const double engine = m_times["BM_BrowserEngineNavigate"];
    if (plain > 0) std::printf("engine / plain WebKit: %.3f\n", engine / plain);
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  // A private profile: the benchmark must not write into the user's.
  char folder[] = "/tmp/kavro-web-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_DATA_HOME", (std::string(folder) + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(folder) + "/cache").c_str(), 1);
  if (!gtk_init_check(nullptr, nullptr)) {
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
