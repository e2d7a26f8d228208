/*
 * Drives an off-screen WebKit view through the GLib main loop. Each blocking call starts
 * asynchronous work, then runs the loop inside a Waiter until a callback calls Finish or a timer
 * quits it. Load and Navigate share WaitForLoad, which waits for the load-changed signal to report
 * a finished load. Eval returns a script's value as a string, EvalUntil repeats it, and Resize and
 * Wait build on those. A display is required, and the profile lives only in memory.
 */
#include "demo-site/web_page.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kavro::demo_site_test {
namespace {

constexpr guint kLoadTimeoutMs = 15000;

struct Waiter {
  // A null context means the default one, so GTK and WebKit events are dispatched while a test
  // waits.
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  bool done = false;
  std::string value;
  ~Waiter() { g_main_loop_unref(loop); }

  // Runs the main loop until Finish or the timeout; true when finished.
  bool Run(guint timeoutMs) {
    // The timer quits the loop on timeout and then removes itself, so Run removes it only when
    // Finish came first.
    const guint timer = g_timeout_add(
        timeoutMs, [](gpointer data) { return g_main_loop_quit(static_cast<GMainLoop*>(data)), G_SOURCE_REMOVE; },
        loop);
    // Finish may already have run before the loop is entered; the loop is then skipped.
    if (!done) g_main_loop_run(loop);
    if (done) g_source_remove(timer);
    return done;
  }
  void Finish() {
    done = true;
    g_main_loop_quit(loop);
  }
};

}  // namespace

WebPage::WebPage(int width, int height) {
  // Without a display gtk_init_check fails, and g_error aborts the test.
  if (!gtk_init_check(nullptr, nullptr)) g_error("no display: run under xvfb-run");
  // A private, in-memory profile: the test must not touch the user's data.
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  m_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  g_object_unref(context);
  g_object_unref(data);
  // Xvfb has only a software GL; draw without it.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(m_view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  m_window = gtk_offscreen_window_new();
  gtk_window_set_default_size(GTK_WINDOW(m_window), width, height);
  gtk_widget_set_size_request(GTK_WIDGET(m_view), width, height);
  gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
  gtk_widget_show_all(m_window);
}

WebPage::~WebPage() { gtk_widget_destroy(m_window); }

bool WebPage::Load(const std::string& url) {
  return WaitForLoad(
      [](WebPage* page, const std::string& address) { webkit_web_view_load_uri(page->m_view, address.c_str()); }, url);
}

bool WebPage::Navigate(const std::string& script) {
  return WaitForLoad([](WebPage* page, const std::string& code) { page->Eval(code); }, script);
}

// The handler is connected before start so that a load finishing during start is not missed. It is
// disconnected afterwards so that no later load touches the finished Waiter. Any finished load
// counts.
bool WebPage::WaitForLoad(void (*start)(WebPage*, const std::string&), const std::string& what) {
  Waiter waiter;
  const gulong handler =
      g_signal_connect(m_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (event == WEBKIT_LOAD_FINISHED) static_cast<Waiter*>(data)->Finish();
                       }),
                       &waiter);
  start(this, what);
  const bool loaded = waiter.Run(kLoadTimeoutMs);
  g_signal_handler_disconnect(m_view, handler);
  return loaded;
}

std::string WebPage::Eval(const std::string& script) {
  // The state outlives this call when the answer is late: the callback then
  // frees it.
  struct Pending {
    Waiter waiter;
    bool abandoned = false;
  };
  // The state is on the heap because the callback may run after Eval has returned.
  auto* pending = new Pending;
  webkit_web_view_evaluate_javascript(
      m_view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        auto* p = static_cast<Pending*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          p->waiter.value = text;
          g_free(text);
          g_object_unref(value);
        } else {
          // A null value means the script threw or failed, and the error's message is passed on.
          p->waiter.value = std::string("error: ") + error->message;
          g_error_free(error);
        }
        // Eval has already given up and returned, so the callback alone frees the state.
        if (p->abandoned) {
          delete p;
        } else {
          p->waiter.Finish();
        }
      },
      pending);
  if (!pending->waiter.Run(kLoadTimeoutMs)) {
    pending->abandoned = true;
    return "error: no answer";
  }
  std::string value = pending->waiter.value;
  delete pending;
  return value;
}

bool WebPage::Resize(int width, int height) {
  gtk_widget_set_size_request(GTK_WIDGET(m_view), width, height);
  gtk_window_resize(GTK_WINDOW(m_window), width, height);
  const std::string expected = std::to_string(width) + "x" + std::to_string(height);
  // The sizes are the page's CSS pixels: 800 by 600 expects "800x600".
  return EvalUntil("innerWidth + 'x' + innerHeight", expected) == expected;
}

std::string WebPage::EvalUntil(const std::string& script, const std::string& expected) {
  std::string value;
  // 150 tries 20 ms apart give at least three seconds in all, and each Eval can wait up to 15
  // seconds as well.
  for (int i = 0; i < 150; ++i) {
    value = Eval(script);
    if (value == expected) break;
    Wait(20);
  }
  return value;
}

void WebPage::Wait(int milliseconds) {
  Waiter waiter;
  // Nothing calls Finish, so the loop always runs for the full time and events are handled
  // meanwhile.
  waiter.Run(static_cast<guint>(milliseconds));
}

}  // namespace kavro::demo_site_test
