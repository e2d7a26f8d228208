// What the browser benchmarks share: the demo site they start from the build
// tree, a reporter that prints every benchmark's median as a ratio of the
// plain WebKit view's, the timed loop of one navigation per iteration, and the
// run with a private profile.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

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
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/window_manager.h"
#include "platform/web/wait.h"
#include "support/run_loop_until.h"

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

using Clock = std::chrono::steady_clock;

// How long one step may take before the benchmark gives up on it.
inline constexpr std::chrono::milliseconds kStepBound{15000};

// Runs events until `done` or the bound; true when done.
using EventRunner = std::function<bool(const std::function<bool()>& done)>;

// GLib's loop alone, as a plain GTK program runs its events.
inline bool RunGLibUntil(const std::function<bool()>& done) { return kavro::web::WaitUntil(done, kStepBound); }

// The window manager's loop with the presenter, as the client runs its
// events. The loop looks at `done` after every event; the timer only makes
// sure that it also looks when the bound has passed.
inline bool RunClientLoopUntil(const std::function<bool()>& done) {
  return kavro::test::RunLoopUntil(done, kStepBound, std::chrono::milliseconds(100));
}

// Runs `run_until`'s events for `pause`, as a player's pause between two
// actions, so that every step starts from a page that has settled.
inline void Settle(const EventRunner& run_until, std::chrono::milliseconds pause) {
  const auto until = Clock::now() + pause;
  run_until([&] { return Clock::now() >= until; });
}

// Counts the loads a view reports finished (load-changed with
// WEBKIT_LOAD_FINISHED), the view's own report for the baseline and the
// client alike; with `part`, only loads of addresses containing it.
class FinishedLoads {
 public:
  FinishedLoads(GtkWidget* view, std::string part = "") : m_view(view), m_part(std::move(part)) {
    g_signal_connect(view, "load-changed", G_CALLBACK(&FinishedLoads::OnLoadChanged), this);
  }
  ~FinishedLoads() { g_signal_handlers_disconnect_by_data(m_view, this); }
  FinishedLoads(const FinishedLoads&) = delete;
  FinishedLoads& operator=(const FinishedLoads&) = delete;

  int count() const { return m_count; }

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<FinishedLoads*>(data);
    if (event != WEBKIT_LOAD_FINISHED) return;
    const gchar* uri = webkit_web_view_get_uri(view);
    if (self->m_part.empty() || (uri && std::string(uri).find(self->m_part) != std::string::npos)) ++self->m_count;
  }

  GtkWidget* m_view;
  std::string m_part;
  int m_count = 0;
};

// One step of a browser benchmark: `begin` starts what is measured and
// returns the moment it began; the step ends once `finished` has grown,
// `run_until` running the events meanwhile. `prepare`, when set, runs untimed
// before each step and brings back the state the step starts from; false
// when it could not.
struct TimedStep {
  std::function<Clock::time_point()> begin;
  std::function<int()> finished;
  EventRunner run_until;
  std::function<bool()> prepare;
};

// The loop every browser benchmark times (register it with UseManualTime):
// the step once untimed, which starts the page's process and fills the
// caches, then once per iteration.
inline void TimeSteps(benchmark::State& state, const TimedStep& step) {
  // The time the step took, or why there is none.
  struct Outcome {
    Clock::duration took{};
    const char* failure = nullptr;
  };
  const auto once = [&]() -> Outcome {
    if (step.prepare && !step.prepare()) return {{}, "the state a step starts from did not come back"};
    const int before = step.finished();
    const Clock::time_point began = step.begin();
    if (!step.run_until([&] { return step.finished() > before; })) return {{}, "a step did not finish"};
    return {Clock::now() - began, nullptr};
  };
  if (const Outcome first = once(); first.failure) {
    state.SkipWithError(first.failure);
    return;
  }
  for (auto _ : state) {
    const Outcome outcome = once();
    if (outcome.failure) {
      state.SkipWithError(outcome.failure);
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(outcome.took).count());
  }
}

// The baseline's step: `view` loads `page` until it reports the load
// finished, with GLib's loop running the events.
inline void TimePlainLoads(benchmark::State& state, GtkWidget* view, const std::string& page) {
  FinishedLoads loads(view);
  TimeSteps(state, {[&] {
                      const Clock::time_point began = Clock::now();
                      webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), page.c_str());
                      return began;
                    },
                    [&] { return loads.count(); }, &RunGLibUntil, nullptr});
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
  setenv("XDG_CONFIG_HOME", (std::string(folder) + "/config").c_str(), 1);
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
