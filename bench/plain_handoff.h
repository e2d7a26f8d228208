// The least a hand-off to the game and back can cost with GTK and WebKit
// alone: two plain windows, each holding a web view and nothing else, run by
// GLib's loop. The launcher's window has its browser's size and shows the
// login page; a navigation to a game address in it hides it, empties its
// view, shows the game window (of the maximised game window's client size,
// made at the first hand-off, then reused) and loads the address there. Back:
// the game window is emptied and hidden, the launcher's shown and the login
// page loaded. No skin, no layering, no message loop of the client's: what
// the client's hand-offs take beyond these is what the client adds.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>
#include <string>

#include "browser_bench_support.h"
#include "platform/web/web_context.h"

namespace kavro::bench {

class PlainHandOff {
 public:
  PlainHandOff(std::string loginPage, int gameWidth, int gameHeight)
      : m_loginPage(std::move(loginPage)), m_gameWidth(gameWidth), m_gameHeight(gameHeight) {
    m_launcher = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    m_launcherView = NewView();
    gtk_widget_set_size_request(m_launcherView, kLauncherWidth, kLauncherHeight);
    gtk_container_add(GTK_CONTAINER(m_launcher), m_launcherView);
    g_signal_connect(m_launcherView, "decide-policy", G_CALLBACK(&PlainHandOff::OnDecidePolicy), this);
    m_loginLoads = std::make_unique<FinishedLoads>(m_launcherView, "login.html");
  }
  ~PlainHandOff() {
    DropGameWindow();
    m_loginLoads.reset();
    gtk_widget_destroy(m_launcher);
  }
  PlainHandOff(const PlainHandOff&) = delete;
  PlainHandOff& operator=(const PlainHandOff&) = delete;

  // Shows the launcher's window with the login page, its player logged in by
  // `logIn`, a script run in the page.
  bool Open(const char* logIn) {
    gtk_widget_show_all(m_launcher);
    int before = m_loginLoads->count();
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_launcherView), m_loginPage.c_str());
    if (!RunGLibUntil([&] { return m_loginLoads->count() > before; })) return false;
    before = m_loginLoads->count();
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(m_launcherView), logIn, -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
    return RunGLibUntil([&] { return m_loginLoads->count() > before; });
  }

  // Runs `script` in the login page: the click on a server link.
  Clock::time_point Click(const char* script) {
    const Clock::time_point began = Clock::now();
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(m_launcherView), script, -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
    return began;
  }

  // The way back: the game window emptied and hidden, the launcher's window
  // shown with the login page.
  Clock::time_point Return() {
    const Clock::time_point began = Clock::now();
    if (m_game) {
      webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_gameView), "about:blank");
      gtk_widget_hide(m_game);
    }
    gtk_widget_show(m_launcher);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_launcherView), m_loginPage.c_str());
    return began;
  }

  // Forgets the game window, so that the next hand-off makes a new one.
  void DropGameWindow() {
    m_gameLoads.reset();
    if (m_game) gtk_widget_destroy(m_game);
    m_game = nullptr;
    m_gameView = nullptr;
  }

  int GameLoads() const { return m_gameLoads ? m_gameLoads->count() : 0; }
  int LoginLoads() const { return m_loginLoads->count(); }

 private:
  // The launcher's browser rectangle.
  static constexpr int kLauncherWidth = 603;
  static constexpr int kLauncherHeight = 321;

  static GtkWidget* NewView() {
    WebKitSettings* settings = kavro::web::NewViewSettings();
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kavro::web::SharedWebContext(),
                                              "settings", settings, nullptr));
    g_object_unref(settings);
    return view;
  }

  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (address.find("client=1") == std::string::npos) return FALSE;
    webkit_policy_decision_ignore(decision);
    static_cast<PlainHandOff*>(data)->HandOff(address);
    return TRUE;
  }

  void HandOff(const std::string& address) {
    gtk_widget_hide(m_launcher);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_launcherView), "about:blank");
    if (!m_game) {
      m_game = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      gtk_window_set_default_size(GTK_WINDOW(m_game), m_gameWidth, m_gameHeight);
      m_gameView = NewView();
      gtk_container_add(GTK_CONTAINER(m_game), m_gameView);
      m_gameLoads = std::make_unique<FinishedLoads>(m_gameView, "game.html");
    }
    gtk_widget_show_all(m_game);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(m_gameView), address.c_str());
  }

  std::string m_loginPage;
  int m_gameWidth;
  int m_gameHeight;
  GtkWidget* m_launcher = nullptr;
  GtkWidget* m_launcherView = nullptr;
  GtkWidget* m_game = nullptr;
  GtkWidget* m_gameView = nullptr;
  std::unique_ptr<FinishedLoads> m_loginLoads;
  std::unique_ptr<FinishedLoads> m_gameLoads;
};

}  // namespace kavro::bench
