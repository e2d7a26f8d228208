// The game window's reload button: from the press (caption button 11) until
// the reloaded game page has finished loading, in a CGameDlg placed on the
// display by the presenter, against a plain WebKit view in a GTK window of
// the game window's client size loading the same address until load-changed
// reports WEBKIT_LOAD_FINISHED, in the same process and run. Measured twice:
// with the reload address stored (every press after the first of a visit)
// and with the page asked for it at each press (the first press). Needs a
// display (xvfb-run) and the demo site, which it starts itself from the
// build tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "app/launcher_settings.h"
#include "game/game_dlg.h"
#include "platform/afx/control_container.h"
#include "platform/core/utf.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/web/browser_engine.h"
#include "platform/web/wait.h"
#include "platform/web/web_context.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include "browser_bench_support.h"

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

std::string g_loginPage;  // the demo site's login page, set by the runner

// The game page and the address it gives for reloading.
std::string GamePage() { return g_loginPage.substr(0, g_loginPage.rfind('/')) + "/game.html?client=1&server_name=a"; }
std::string ReloadAddress() { return GamePage() + "&reload=1"; }

// The game window's client area when it stands restored at 1000 x 600.
constexpr int kClientWidth = 988;
constexpr int kClientHeight = 572;

void BM_PlainWebKitLoad(benchmark::State& state) {
  WebKitSettings* settings = kavro::web::NewViewSettings();
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kavro::web::SharedWebContext(), "settings", settings, nullptr));
  g_object_unref(settings);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), kClientWidth, kClientHeight);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  kavro::bench::TimePlainLoads(state, WEBKIT_WEB_VIEW(view), ReloadAddress());
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PlainWebKitLoad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

// Runs the window manager's loop, as the client does, until `done`.
bool RunUntil(const std::function<bool()>& done) {
  const std::uint64_t deadline = kavro::platform::ClockMs() + 15000;
  const UINT_PTR timer = SetTimer(nullptr, 0, 5, nullptr);
  kavro::platform::RunModalLoop([&] { return done() || kavro::platform::ClockMs() > deadline; });
  KillTimer(nullptr, timer);
  return done();
}

void GameReload(benchmark::State& state, bool askThePage) {
  LauncherSettings.cachedLoginRefUrl = u"";
  CGameDlg game;
  if (!game.Create(kGameTemplateId, nullptr) || !game.m_browser.HasBrowser()) {
    state.SkipWithError("no game window");
    return;
  }
  game.ShowWindow(SW_SHOWNORMAL);
  // The view's own report that a load finished, as the baseline's.
  int finished = 0;
  g_signal_connect(game.m_browser.GetBrowserEngine()->Widget(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(data);
                   }),
                   &finished);
  const std::u16string page = kavro::platform::FromUtf8(GamePage());
  game.OpenGamePage(page.c_str());
  if (!RunUntil([&] { return finished > 0; })) state.SkipWithError("no game page");
  // The first press asks the page and loads its address untimed, as the
  // baseline's first load.
  game.OnCaptionButton(kCaptionRefresh);
  if (!RunUntil([&] { return finished > 1; })) state.SkipWithError("no first reload");
  for (auto _ : state) {
    if (askThePage) LauncherSettings.cachedLoginRefUrl = u"";
    const int before = finished;
    game.OnCaptionButton(kCaptionRefresh);
    if (!RunUntil([&] { return finished > before; })) state.SkipWithError("no reload");
  }
  g_signal_handlers_disconnect_by_data(game.m_browser.GetBrowserEngine()->Widget(), &finished);
  game.DestroyWindow();
}
void BM_GameReloadStoredAddress(benchmark::State& state) { GameReload(state, false); }
void BM_GameReloadAskingThePage(benchmark::State& state) { GameReload(state, true); }
BENCHMARK(BM_GameReloadStoredAddress)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);
BENCHMARK(BM_GameReloadAskingThePage)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  return kavro::bench::RunBrowserBenchmarks(
      argc, argv,
      [](int* argc, char*** argv) {
        AfxEnableControlContainer();
        return kavro::gtk::Initialize(argc, argv);
      },
      g_loginPage);
}
