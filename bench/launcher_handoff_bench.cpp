// The two hand-offs of a visit to the game, as the client makes them, with the
// launcher's windows and the game window placed on the display by the
// presenter and the client's own loop running the events:
//  - into the game: from the click on a server link in the launcher's login
//    page (the page's own link, clicked by its script) until the game page has
//    finished loading in the game window; the hand-off check, the game window's
//    creation (a visit's first) or reuse (every later one), the launcher
//    leaving the screen and the game page's load are inside;
//  - back: from the "yes" to the game's close question (the real message
//    box's answer) until the login page has finished loading in the launcher.
// The baseline is a plain WebKit view of the maximised game window's client
// size loading the same game page from a blank page, as the game window's
// view does, with GLib's loop running the events. Every step starts from a
// state that has settled for a moment, as a player's click does. The same
// hand-offs made by two plain GTK windows (plain_handoff.h) show how much of
// each figure GTK and WebKit take whoever makes the hand-off. Needs a
// display (xvfb-run) and the demo site, which it starts itself from the build
// tree (or uses KAVRO_DEMO_SITE_URL when set).
#include "app/launcher_settings.h"
#include "game/game_dlg.h"
#include "launcher/kavro_dlg.h"
#include "launcher/kavro_tdlg.h"
#include "launcher/launcher_layout.h"
#include "platform/afx/control_container.h"
#include "platform/core/utf.h"
#include "platform/gdi/gdiplus.h"
#include "platform/gtk/presenter.h"
#include "platform/web/browser_engine.h"
#include "platform/web/web_context.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include "browser_bench_support.h"
#include "plain_handoff.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using kavro::bench::Clock;
using kavro::bench::FinishedLoads;
using kavro::bench::RunClientLoopUntil;
using kavro::bench::Settle;

std::string g_loginPage;  // the demo site's login page, set by the runner

// The first server of the list, whose link the login page shows once logged in.
std::string GamePage() {
  return g_loginPage.substr(0, g_loginPage.rfind('/')) + "/game.html?server_name=一区·青龙&client=1";
}
constexpr char kClickServer[] = "document.querySelector(\"a[href*='client=1']\").click();";
// Logs in when the page shows its form; a player still logged in from an
// earlier benchmark sees the list again.
constexpr char kLogIn[] =
    "const form = document.querySelector('form');"
    "if (form) { form.querySelector('input[name=name]').value = 'bench'; form.submit(); } else location.reload();";

// A player looks at what is shown before clicking.
constexpr auto kPause = 250ms;

WebKitWebView* ViewOf(CHtmlCtrl& control) { return WEBKIT_WEB_VIEW(control.GetBrowserEngine()->Widget()); }

void RunScript(CHtmlCtrl& control, const char* script) {
  webkit_web_view_evaluate_javascript(ViewOf(control), script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The maximised game window's client size, read from a game window of its own.
CSize GameClientSize() {
  static const CSize size = [] {
    CGameDlg probe;
    CRect client(0, 0, 1, 1);
    if (probe.Create(kGameTemplateId, nullptr)) {
      probe.ShowWindow(SW_SHOWMAXIMIZED);
      probe.GetClientRect(&client);
      probe.DestroyWindow();
    }
    return client.Size();
  }();
  return size;
}

void BM_PlainWebKitLoad(benchmark::State& state) {
  WebKitSettings* settings = kavro::web::NewViewSettings();
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kavro::web::SharedWebContext(), "settings", settings, nullptr));
  g_object_unref(settings);
  const CSize size = GameClientSize();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), size.cx, size.cy);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  {
    FinishedLoads blanks(view, "about:blank");
    FinishedLoads games(view, "game.html");
    const std::string page = GamePage();
    kavro::bench::TimeSteps(state, {[&] {
                                      const Clock::time_point began = Clock::now();
                                      webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), page.c_str());
                                      return began;
                                    },
                                    [&] { return games.count(); }, &kavro::bench::RunGLibUntil,
                                    [&] {
                                      const int before = blanks.count();
                                      webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
                                      if (!kavro::bench::RunGLibUntil([&] { return blanks.count() > before; }))
                                        return false;
                                      Settle(&kavro::bench::RunGLibUntil, kPause);
                                      return true;
                                    }});
  }
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PlainWebKitLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);

// The same hand-offs with two plain windows (plain_handoff.h): what GTK and
// WebKit alone take to make them, the floor under the client's figures.

// The plain windows with the login page, its player logged in; none, and the
// benchmark skipped, when they could not be shown.
std::unique_ptr<kavro::bench::PlainHandOff> OpenPlainWindows(benchmark::State& state) {
  const CSize size = GameClientSize();
  auto plain = std::make_unique<kavro::bench::PlainHandOff>(g_loginPage, size.cx, size.cy);
  if (plain->Open(kLogIn)) return plain;
  state.SkipWithError("no plain window with the login page");
  return nullptr;
}

void PlainHandOffToGame(benchmark::State& state, bool newWindow) {
  const auto opened = OpenPlainWindows(state);
  if (!opened) return;
  kavro::bench::PlainHandOff& plain = *opened;
  kavro::bench::TimeSteps(
      state, {[&] { return plain.Click(kClickServer); }, [&] { return plain.GameLoads(); }, &kavro::bench::RunGLibUntil,
              [&] {
                const int before = plain.LoginLoads();
                plain.Return();
                if (!kavro::bench::RunGLibUntil([&] { return plain.LoginLoads() > before; })) return false;
                if (newWindow) plain.DropGameWindow();
                Settle(&kavro::bench::RunGLibUntil, kPause);
                return true;
              }});
}
void BM_PlainHandOffToNewWindow(benchmark::State& state) { PlainHandOffToGame(state, true); }
void BM_PlainHandOffToWindowAgain(benchmark::State& state) { PlainHandOffToGame(state, false); }
BENCHMARK(BM_PlainHandOffToNewWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);
BENCHMARK(BM_PlainHandOffToWindowAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);

void BM_PlainReturn(benchmark::State& state) {
  const auto opened = OpenPlainWindows(state);
  if (!opened) return;
  kavro::bench::PlainHandOff& plain = *opened;
  kavro::bench::TimeSteps(
      state, {[&] { return plain.Return(); }, [&] { return plain.LoginLoads(); }, &kavro::bench::RunGLibUntil,
              [&] {
                const int before = plain.GameLoads();
                plain.Click(kClickServer);
                if (!kavro::bench::RunGLibUntil([&] { return plain.GameLoads() > before; })) return false;
                Settle(&kavro::bench::RunGLibUntil, kPause);
                return true;
              }});
}
BENCHMARK(BM_PlainReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);

// The launcher as the client shows it, logged in on the demo site, with the
// finished loads of its login page and of the game page counted. The game
// window's count goes with the window: it is made again for a window made at
// the next hand-off.
class Launcher {
 public:
  ~Launcher() {
    m_gameLoads.reset();
    m_loginLoads.reset();
    if (m_background.GetSafeHwnd()) m_background.DestroyWindow();
  }

  // Shows the launcher with the login page, its player logged in.
  bool Open() {
    LauncherSettings.loginPageUrl = kavro::platform::FromUtf8(g_loginPage).c_str();
    if (!m_background.Create(kavro::launcher::kBackgroundTemplateId, nullptr) || !m_background.m_pControlDlg)
      return false;
    m_background.ShowWindow(SW_SHOW);
    CKavroDlg& control = Control();
    // The channel's settings come from the executable's tag, which this one
    // has none of: the login page is opened as the launcher opens it after a
    // close of the game, with the hand-off check.
    control.KillTimer(kavro::launcher::kSettingsTimerId);
    if (!control.m_browser.HasBrowser()) return false;
    m_loginLoads = std::make_unique<FinishedLoads>(GTK_WIDGET(ViewOf(control.m_browser)), "login.html");
    if (!ShowLoginPage()) return false;
    const int before = m_loginLoads->count();
    RunScript(control.m_browser, kLogIn);
    return RunClientLoopUntil([&] { return m_loginLoads->count() > before; });
  }

  CKavroDlg& Control() { return *m_background.m_pControlDlg; }
  CGameDlg* Game() { return Control().m_pGameWindow; }

  // The launcher back on the screen with the login page, the game window
  // hidden, as after a confirmed close; untimed.
  bool ShowLoginPage() {
    const int before = m_loginLoads->count();
    Control().ReturnToLauncher();
    if (!RunClientLoopUntil([&] { return m_loginLoads->count() > before; })) return false;
    Settle(&RunClientLoopUntil, kPause);
    return true;
  }

  // Forgets the game window, so that the next hand-off makes a new one.
  void DropGameWindow() {
    m_gameLoads.reset();
    delete Control().m_pGameWindow;
    Control().m_pGameWindow = nullptr;
  }

  // Clicks the first server link; the game window takes the address.
  Clock::time_point ClickServer() {
    const Clock::time_point began = Clock::now();
    RunScript(Control().m_browser, kClickServer);
    return began;
  }

  // The game page's finished loads in the game window, counted from the
  // window's making.
  int GameLoads() {
    if (!m_gameLoads && Game() && Game()->m_browser.HasBrowser())
      m_gameLoads = std::make_unique<FinishedLoads>(GTK_WIDGET(ViewOf(Game()->m_browser)), "game.html");
    return m_gameLoads ? m_gameLoads->count() : 0;
  }
  int LoginLoads() const { return m_loginLoads->count(); }

 private:
  CKavroTDlg m_background{nullptr};
  std::unique_ptr<FinishedLoads> m_loginLoads;
  std::unique_ptr<FinishedLoads> m_gameLoads;
};

void HandOffToGame(benchmark::State& state, bool newWindow) {
  Launcher launcher;
  if (!launcher.Open()) {
    state.SkipWithError("no launcher with the login page");
    return;
  }
  kavro::bench::TimeSteps(
      state, {[&] { return launcher.ClickServer(); }, [&] { return launcher.GameLoads(); }, &RunClientLoopUntil,
              [&] {
                if (!launcher.ShowLoginPage()) return false;
                if (newWindow) launcher.DropGameWindow();
                return true;
              }});
}
void BM_HandOffToNewGameWindow(benchmark::State& state) { HandOffToGame(state, true); }
void BM_HandOffToGameWindowAgain(benchmark::State& state) { HandOffToGame(state, false); }
BENCHMARK(BM_HandOffToNewGameWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);
BENCHMARK(BM_HandOffToGameWindowAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);

// Answers the close question with its "yes" button as soon as the box is on
// the screen, and keeps the moment.
class CloseAnswerer {
 public:
  CloseAnswerer() { m_source = g_timeout_add(1, &CloseAnswerer::Look, this); }
  ~CloseAnswerer() {
    if (m_source) g_source_remove(m_source);
  }
  CloseAnswerer(const CloseAnswerer&) = delete;
  CloseAnswerer& operator=(const CloseAnswerer&) = delete;

  Clock::time_point answered() const { return m_answered; }

 private:
  static gboolean Look(gpointer data) {
    auto* self = static_cast<CloseAnswerer*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* w = windows; w; w = w->next)
      if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) box = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (!box) return G_SOURCE_CONTINUE;
    self->m_source = 0;
    self->m_answered = Clock::now();
    gtk_dialog_response(GTK_DIALOG(box), IDYES);
    return G_SOURCE_REMOVE;
  }

  guint m_source = 0;
  Clock::time_point m_answered;
};

void BM_ReturnToLauncher(benchmark::State& state) {
  Launcher launcher;
  if (!launcher.Open()) {
    state.SkipWithError("no launcher with the login page");
    return;
  }
  kavro::bench::TimeSteps(state, {[&] {
                                    // The close button's command; the box runs its own loop until
                                    // the answer, after which the game window tells its owner.
                                    CloseAnswerer answerer;
                                    launcher.Game()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                                    return answerer.answered();
                                  },
                                  [&] { return launcher.LoginLoads(); }, &RunClientLoopUntil,
                                  [&] {
                                    const int before = launcher.GameLoads();
                                    launcher.ClickServer();
                                    if (!RunClientLoopUntil([&] { return launcher.GameLoads() > before; }))
                                      return false;
                                    Settle(&RunClientLoopUntil, kPause);
                                    return true;
                                  }});
}
BENCHMARK(BM_ReturnToLauncher)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  ULONG_PTR token = 0;
  const Gdiplus::GdiplusStartupInput input(1, nullptr, FALSE, FALSE);
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  const int result = kavro::bench::RunBrowserBenchmarks(
      argc, argv,
      [](int* argc, char*** argv) {
        AfxEnableControlContainer();
        return kavro::gtk::Initialize(argc, argv);
      },
      g_loginPage);
  Gdiplus::GdiplusShutdown(token);
  return result;
}
