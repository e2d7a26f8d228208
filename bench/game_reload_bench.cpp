// The game window's reload button: from the press (caption button 11) until
// the reloaded game page has finished loading, in a CGameDlg placed on the
// display by the presenter, against a plain WebKit view in a GTK window of
// the game window's client size loading the same address until load-changed
// reports WEBKIT_LOAD_FINISHED, in the same process and run. Measured twice:
// with the reload address stored (every press after the first of a visit)
// and with the page asked for it at each press (the first press). Needs a
// display (xvfb-run) and the demo site, which it starts itself from the build
// tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "app/launcher_settings.h"
#include "game/game_dlg.h"
#include "platform/afx/control_container.h"
#include "platform/core/utf.h"
#include "platform/gtk/presenter.h"
#include "platform/web/browser_engine.h"
#include "platform/web/web_context.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include "browser_bench_support.h"

#include <string>

namespace {

using kavro::bench::Clock;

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
  kavro::bench::TimePlainLoads(state, view, ReloadAddress());
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PlainWebKitLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

// The presses, with a count of the view's finished loads that goes before
// the window does.
void TimePresses(benchmark::State& state, CGameDlg& game, bool askThePage) {
  kavro::bench::FinishedLoads loads(game.m_browser.GetBrowserEngine()->Widget());
  const std::u16string page = kavro::platform::FromUtf8(GamePage());
  game.OpenGamePage(page.c_str());
  if (!kavro::bench::RunClientLoopUntil([&] { return loads.count() > 0; })) {
    state.SkipWithError("no game page");
    return;
  }
  // The untimed first step asks the page, as a visit's first press does.
  kavro::bench::TimeSteps(state, {[&] {
                                    if (askThePage) LauncherSettings.cachedLoginRefUrl = u"";
                                    const Clock::time_point began = Clock::now();
                                    game.OnCaptionButton(kCaptionRefresh);
                                    return began;
                                  },
                                  [&] { return loads.count(); }, &kavro::bench::RunClientLoopUntil, nullptr});
}

void GameReload(benchmark::State& state, bool askThePage) {
  LauncherSettings.cachedLoginRefUrl = u"";
  CGameDlg game;
  if (!game.Create(kGameTemplateId, nullptr) || !game.m_browser.HasBrowser()) {
    state.SkipWithError("no game window");
    return;
  }
  game.ShowWindow(SW_SHOWNORMAL);
  TimePresses(state, game, askThePage);
  game.DestroyWindow();
}
void BM_GameReloadStoredAddress(benchmark::State& state) { GameReload(state, false); }
void BM_GameReloadAskingThePage(benchmark::State& state) { GameReload(state, true); }
BENCHMARK(BM_GameReloadStoredAddress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);
BENCHMARK(BM_GameReloadAskingThePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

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
