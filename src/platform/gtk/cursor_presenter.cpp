// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include "platform/gtk/cursor_presenter.h"

#include <gtk/gtk.h>

#include <vector>

#include "platform/core/cursor.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {
namespace {

// A display window and the cursor it had before the application's shape
// replaced it (null: its parent's), both referenced.
struct SavedCursor {
  GdkWindow* window;
  GdkCursor* cursor;
};

std::vector<SavedCursor>& Saved() {
  static std::vector<SavedCursor> saved;
  return saved;
}

void RestoreSaved() {
  for (const SavedCursor& s : Saved()) {
    gdk_window_set_cursor(s.window, s.cursor);
    if (s.cursor) g_object_unref(s.cursor);
    g_object_unref(s.window);
  }
  Saved().clear();
}

// The window and all its descendants: the browser views have display windows
// of their own, with the cursors the pages ask for.
void Collect(GdkWindow* window, std::vector<GdkWindow*>& out) {
  out.push_back(window);
  GList* children = gdk_window_get_children(window);
  for (GList* c = children; c; c = c->next) Collect(static_cast<GdkWindow*>(c->data), out);
  g_list_free(children);
}

void Show(HCURSOR cursor) {
  Presenter* presenter = Current();
  if (!presenter) return;
  RestoreSaved();
  GdkDisplay* display = gdk_display_get_default();
  if (platform::ShapeOf(cursor) == platform::CursorShape::kWait) {
    GdkCursor* wait = gdk_cursor_new_from_name(display, "wait");
    if (!wait) wait = gdk_cursor_new_for_display(display, GDK_WATCH);
    std::vector<GdkWindow*> windows;
    for (HWND hwnd : platform::TopLevelWindowsInZOrder()) {
      TopLevelWindow* mirror = presenter->Mirror(hwnd);
      GdkWindow* top = mirror ? gtk_widget_get_window(GTK_WIDGET(mirror->window())) : nullptr;
      if (top) Collect(top, windows);
    }
    for (GdkWindow* window : windows) {
      GdkCursor* own = gdk_window_get_cursor(window);
      Saved().push_back({GDK_WINDOW(g_object_ref(window)), own ? GDK_CURSOR(g_object_ref(own)) : nullptr});
      gdk_window_set_cursor(window, wait);
    }
    if (wait) g_object_unref(wait);
  }
  // The caller keeps the thread busy: nothing else would send it.
  gdk_display_flush(display);
}

}  // namespace

void InstallCursorPresenter() { platform::SetCursorPresenter(&Show); }

void RemoveCursorPresenter() {
  platform::SetCursorPresenter(nullptr);
  RestoreSaved();
}

}  // namespace kavro::gtk::detail
