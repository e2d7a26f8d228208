// Pages that ask for a new window get a real browser window of their own,
// which goes away when the page closes it.
#include "platform/core/utf.h"
#include "platform/web/web_fixture.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace kavro::web::test {
namespace {

// The view of the shown top-level window (other than `except`) whose page is
// at `uri`, or null.
WebKitWebView* ShownWindowAt(const std::string& uri, GtkWidget* except) {
  WebKitWebView* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item && !found; item = item->next) {
    auto* window = GTK_WIDGET(item->data);
    if (window == except || !gtk_widget_get_visible(window) || !GTK_IS_BIN(window)) continue;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (child && WEBKIT_IS_WEB_VIEW(child)) {
      const gchar* shown = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(child));
      if (shown && uri == shown) found = WEBKIT_WEB_VIEW(child);
    }
  }
  g_list_free(windows);
  return found;
}

TEST(NewWindowTest, PagesOpenAndCloseWindowsOfTheirOwn) {
  struct Case {
    const char* name;
    std::string script;
    std::string path;
  };
  const Case cases[] = {
      {"window.open", "window.open('/url.php?url=bbs&spid=popup', 'portal', 'width=500,height=300'); true",
       "/url.php?url=bbs&spid=popup"},
      {"link with a target of its own",
       "const a = document.createElement('a'); a.href = '/url.php?url=kf&spid=blank'; a.target = '_blank';"
       "document.body.appendChild(a); a.click(); true",
       "/url.php?url=kf&spid=blank"},
  };
  ShownEngine shown(603, 321);
  int before_navigations = 0;
  shown.Engine().SetBeforeNavigateHook([&](std::u16string_view) {
    ++before_navigations;
    return false;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html")));
    before_navigations = 0;
    shown.Eval(c.script);
    const std::string uri = SiteOrigin() + c.path;
    WebKitWebView* opened = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (opened = ShownWindowAt(uri, shown.Window())) != nullptr; }, 10s));
    // The opener stays where it was, and the new window's page is its own.
    EXPECT_EQ(shown.Engine().CurrentAddress(), SiteAddress(u"/login.html"));
    EXPECT_EQ(before_navigations, 0);

    // The page closes its window; the window goes away.
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(opened));
    bool destroyed = false;
    g_signal_connect(window, "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; }), &destroyed);
    webkit_web_view_evaluate_javascript(opened, "window.close()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return destroyed; }, 10s));
  }
}

}  // namespace
}  // namespace kavro::web::test
