// What the browser benchmarks share: the demo site they start from the build
// tree, a reporter that prints every benchmark's median as a ratio of the
// plain WebKit view's, and the run with a private profile.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/web/wait.h"

extern char** environ;

namespace kavro::bench {

// The baseline every browser benchmark defines under this name.
inline constexpr char kPlainWebKitBenchmark[] = "BM_PlainWebKitLoad";

// The demo site next to the benchmark in the build tree; its origin is read
// from its first line.
inline pid_t StartDemoSite(std::string& origin) {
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

// Prints each run and, at the end, every benchmark's median time as a ratio
// of the plain view's.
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
    const double plain = m_times[kPlainWebKitBenchmark];
    if (plain <= 0) return;
    for (const auto& [name, time] : m_times) {
      if (name != kPlainWebKitBenchmark) std::printf("%s / plain WebKit: %.3f\n", name.c_str(), time / plain);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

// The baseline's loop: `view` loads `page` once untimed (starting the page's
// process and filling the caches), then once per iteration until the view
// reports the load finished.
inline void TimePlainLoads(benchmark::State& state, WebKitWebView* view, const std::string& page) {
  using namespace std::chrono_literals;
  int finished = 0;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(data);
                   }),
                   &finished);
  webkit_web_view_load_uri(view, page.c_str());
  if (!kavro::web::WaitUntil([&] { return finished > 0; }, 15s)) state.SkipWithError("no first load");
  for (auto _ : state) {
    const int before = finished;
    webkit_web_view_load_uri(view, page.c_str());
    if (!kavro::web::WaitUntil([&] { return finished > before; }, 15s)) state.SkipWithError("no load");
  }
  g_signal_handlers_disconnect_by_data(view, &finished);
}

// Runs the registered benchmarks with a private profile (the benchmark must
// not write into the user's), a display opened by `open_display`, and `page`
// set to the demo login page (KAVRO_DEMO_SITE_URL names a running site).
inline int RunBrowserBenchmarks(int argc, char** argv, const std::function<bool(int*, char***)>& open_display,
                                std::string& page) {
  char folder[] = "/tmp/kavro-browser-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_DATA_HOME", (std::string(folder) + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(folder) + "/cache").c_str(), 1);
  if (!open_display(&argc, &argv)) {
    std::fputs("no display: run under xvfb-run\n", stderr);
    return 1;
  }
  std::string origin;
  pid_t site = -1;
  if (const char* given = std::getenv("KAVRO_DEMO_SITE_URL")) {
    origin = given;
  } else {
    site = StartDemoSite(origin);
  }
  if (origin.empty()) {
    std::fputs("the demo site did not start\n", stderr);
    return 1;
  }
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  page = origin + "/login.html";

  // Repetitions of the benchmarks alternate, so that a busy moment of the
  // machine does not fall on one side only.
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

}  // namespace kavro::bench
