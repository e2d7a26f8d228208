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
#include "browser_bench_support.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string g_page;  // the login page's address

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
  kavro::bench::TimePlainLoads(state, WEBKIT_WEB_VIEW(view), g_page);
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

}  // namespace

int main(int argc, char** argv) {
  return kavro::bench::RunBrowserBenchmarks(
      argc, argv, [](int*, char***) { return gtk_init_check(nullptr, nullptr) != FALSE; }, g_page);
}
