// What the browser layer adds to a navigation: from the request to the
// document-complete report for the demo login page, through BrowserEngine
// (hook, host style sheets, the shared persistent profile), against a plain
// WebKit view doing webkit_web_view_load_uri until load-changed reports
// WEBKIT_LOAD_FINISHED, in the same process and run. Both draw in software.
// Needs a display (xvfb-run) and the demo site, which it starts itself from
// the build tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "platform/core/utf.h"
#include "platform/web/browser_engine.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include "browser_bench_support.h"

#include <string>

namespace {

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
  kavro::bench::TimePlainLoads(state, view, g_page);
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PlainWebKitLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

void BM_BrowserEngineNavigate(benchmark::State& state) {
  kavro::web::BrowserEngine engine;
  GtkWidget* window = OffscreenWith(engine.Widget());
  int completed = 0;
  engine.SetBeforeNavigateHook([](std::u16string_view) { return false; });
  engine.SetDocumentCompleteHook([&] { ++completed; });
  const std::u16string page = kavro::platform::FromUtf8(g_page);
  kavro::bench::TimeSteps(state, {[&] {
                                    const kavro::bench::Clock::time_point began = kavro::bench::Clock::now();
                                    engine.Navigate(page);
                                    return began;
                                  },
                                  [&] { return completed; }, &kavro::bench::RunGLibUntil, nullptr});
  gtk_widget_destroy(window);
}
BENCHMARK(BM_BrowserEngineNavigate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  return kavro::bench::RunBrowserBenchmarks(
      argc, argv, [](int*, char***) { return gtk_init_check(nullptr, nullptr) != FALSE; }, g_page);
}
