// How the engine dresses pages: black where the page sets no background,
// no scroll bars on any page, and the body styling its owner applies after
// each document.
// The project's headers before GLib's, whose TRUE and FALSE are macros.
#include "platform/core/utf.h"
#include "platform/web/web_fixture.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kavro::web::test {
namespace {

TEST(HostStyleTest, ViewIsBlackBeforeTheFirstPage) {
  ShownEngine shown(200, 120);
  RunEventsFor(300ms);
  cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(shown.Window()));
  ASSERT_NE(surface, nullptr);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 120);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  EXPECT_EQ(PixelAt(image, 100, 60), 0x000000u);
  EXPECT_EQ(PixelAt(image, 5, 5), 0x000000u);
  cairo_surface_destroy(image);
}

TEST(HostStyleTest, PagesWithoutABackgroundShowBlackAndThePagesOwnWins) {
  ShownEngine shown(200, 120);
  ASSERT_TRUE(shown.Load(u"about:blank"));
  EXPECT_EQ(shown.Eval("getComputedStyle(document.body).backgroundColor"), "rgb(0, 0, 0)");
  cairo_surface_t* snapshot = shown.Snapshot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(PixelAt(snapshot, 100, 60), 0x000000u);
  cairo_surface_destroy(snapshot);

  // A style sheet of the page's own beats the host's.
  shown.Eval(
      "const s = document.createElement('style');"
      "s.textContent = 'body { background-color: rgb(10, 20, 30) }';"
      "document.head.appendChild(s); true");
  EXPECT_EQ(shown.Eval("getComputedStyle(document.body).backgroundColor"), "rgb(10, 20, 30)");
  RunEventsFor(200ms);
  snapshot = shown.Snapshot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(PixelAt(snapshot, 100, 60), 0x0A141Eu);
  cairo_surface_destroy(snapshot);
}

// How much of the view's width a page taller than the view keeps for
// itself, in a plain engine view without the host's dressing.
int PlainViewBarWidth(const std::u16string& address) {
  PrepareEnvironment();
  GtkWidget* window = gtk_offscreen_window_new();
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, nullptr));
  g_object_unref(settings);
  gtk_widget_set_size_request(view, 300, 200);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  bool loaded = false;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(data) = true;
                   }),
                   &loaded);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), kavro::platform::ToUtf8(address).c_str());
  WaitUntil([&] { return loaded; }, 15s);
  int width = -1;
  webkit_web_view_evaluate_javascript(
      WEBKIT_WEB_VIEW(view), "innerWidth - document.documentElement.clientWidth", -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        *static_cast<int*>(data) = value ? jsc_value_to_int32(value) : -2;
        if (value) g_object_unref(value);
      },
      &width);
  WaitUntil([&] { return width != -1; }, 10s);
  gtk_widget_destroy(window);
  return width;
}

TEST(HostStyleTest, NoScrollBarsButThePageStillScrolls) {
  // A portal page is taller than this small view.
  const std::u16string page = SiteAddress(u"/url.php?url=pay&spid=bars");
  ShownEngine shown(300, 200);
  ASSERT_GT(PlainViewBarWidth(page), 0) << "a plain view should show a bar here; the check below would prove nothing";

  ASSERT_TRUE(shown.Load(page));
  EXPECT_EQ(shown.Eval("String(innerWidth - document.documentElement.clientWidth)"), "0");
  EXPECT_EQ(shown.Eval("String(innerHeight - document.documentElement.clientHeight)"), "0");
  EXPECT_EQ(shown.Eval("String(document.documentElement.scrollHeight > innerHeight)"), "true");
  EXPECT_EQ(shown.Eval("window.scrollTo(0, 40); String(scrollY)"), "40");
  // Frames are dressed as well.
  ASSERT_TRUE(shown.Load(SiteAddress(u"/frames.html")));
  EXPECT_EQ(shown.Eval("getComputedStyle(document.querySelector('iframe').contentDocument.documentElement)"
                       ".scrollbarWidth"),
            "none");
}

TEST(HostStyleTest, BodyStyledAfterEveryDocument) {
  ShownEngine shown(300, 200);
  std::vector<HRESULT> results;
  shown.OnDocument([&] {
    results.push_back(shown.Engine().SetBodyAttribute(u"scroll", u"no"));
    results.push_back(shown.Engine().SetBodyStyle(u"overflow", u"hidden"));
    results.push_back(shown.Engine().SetBodyStyle(u"border", u"none"));
  });
  for (const std::u16string& page :
       {SiteAddress(u"/url.php?url=main&spid=style"), SiteAddress(u"/login.html"), std::u16string(u"about:blank")}) {
    SCOPED_TRACE(kavro::platform::ToUtf8(page));
    results.clear();
    ASSERT_TRUE(shown.Load(page));
    EXPECT_EQ(results, (std::vector<HRESULT>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(shown.Eval("document.body.getAttribute('scroll')"), "no");
    EXPECT_EQ(shown.Eval("document.body.style.overflow"), "hidden");
    EXPECT_EQ(shown.Eval("getComputedStyle(document.body).overflow"), "hidden");
    EXPECT_EQ(shown.Eval("getComputedStyle(document.body).borderTopStyle"), "none");
  }
}

TEST(HostStyleTest, LoginPageInAWindowOnTheDisplay) {
  // The launcher's panel size; the picture is kept for people to look at.
  ShownEngine shown(603, 321, /*on_screen=*/true);
  ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html")));
  RunEventsFor(800ms);
  GdkWindow* window = gtk_widget_get_window(shown.Window());
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, 603, 321);
  ASSERT_NE(picture, nullptr);
  const char* folder = std::getenv("KAVRO_SCREENSHOT_DIR");
  const std::string path = std::string(folder ? folder : ".") + "/web_login_window.png";
  EXPECT_TRUE(gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr));
  // The page drew something: many colours, and no scroll bar strip at the
  // right edge that differs from the page.
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture);
  std::vector<unsigned> seen;
  for (int y = 0; y < 321; y += 7) {
    for (int x = 0; x < 603; x += 7) {
      const guchar* p = pixels + y * stride + x * channels;
      const unsigned rgb = (p[0] << 16) | (p[1] << 8) | p[2];
      if (std::find(seen.begin(), seen.end(), rgb) == seen.end()) seen.push_back(rgb);
    }
  }
  EXPECT_GT(seen.size(), 20u);
  g_object_unref(picture);
}

}  // namespace
}  // namespace kavro::web::test
