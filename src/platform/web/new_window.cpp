/*
 * Builds the views for windows a page opens. CreateRelatedWindow answers the engine's "create"
 * signal with an unparented view related to the opener; its window only appears when the view
 * signals "ready-to-show", sized from the geometry the page asked for, and goes again on "close".
 * Each new view wires the same three handlers, so windows opened from those windows behave alike.
 */
#include "platform/web/new_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/web/web_context.h"

namespace kavro::web {
namespace {

void FollowTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
  const gchar* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
}

void ShowWindow(WebKitWebView* view, gpointer) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GdkRectangle geometry = {0, 0, 0, 0};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  gtk_window_set_default_size(GTK_WINDOW(window), geometry.width > 0 ? geometry.width : kNewWindowWidth,
                              geometry.height > 0 ? geometry.height : kNewWindowHeight);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Connected to the window object, so the handler is dropped once the window is gone and a view
  // outliving it never writes a dead window's title.
  g_signal_connect_object(view, "notify::title", G_CALLBACK(FollowTitle), window, GConnectFlags(0));
  FollowTitle(view, nullptr, window);
  gtk_widget_show_all(window);
}

void CloseWindow(WebKitWebView* view, gpointer) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // A view closed before it was shown has no window above it, so only the view is destroyed.
  gtk_widget_destroy(GTK_IS_WINDOW(top) ? top : GTK_WIDGET(view));
}

}  // namespace

GtkWidget* CreateRelatedWindow(WebKitWebView* opener, WebKitNavigationAction*, void*) {
  WebKitSettings* settings = NewViewSettings();
  // A plain content manager: the host's dressing is for the client's own
  // browsers, not for the pages' windows.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", opener, "settings", settings,
                                            "user-content-manager", content, nullptr));
  // The view keeps its own references to the content manager and settings, so these are released
  // here.
  g_object_unref(content);
  g_object_unref(settings);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(ShowWindow), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(CloseWindow), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(CreateRelatedWindow), nullptr);
  return view;
}

}  // namespace kavro::web
