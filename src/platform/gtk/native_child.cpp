// Native child widgets (the browser view) embedded over their child window's
// client rectangle inside the top-level window's mirror. Where a widget shows,
// the screen is the widget's: the window manager's hit testing and the
// mirror's shape both take that rectangle as the window's, whatever the
// pixels beneath it (key-coloured or transparent ones included).
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {

bool Presenter::Attach(HWND child, GtkWidget* widget) {
  if (!widget || !IsWindow(child) || !(GetWindowLongW(child, GWL_STYLE) & WS_CHILD)) return false;
  if (natives_.count(child)) Detach(child);
  NativeChild& native = natives_[child];
  native.child = child;
  native.widget = GTK_WIDGET(g_object_ref(widget));
  ConnectNativeInput(native);
  platform::SetNativeContent(child, true);
  SyncNative(native);
  synced_focus_ = nullptr;  // the focus may already be on the child
  return true;
}

void Presenter::Detach(HWND child) {
  auto it = natives_.find(child);
  if (it == natives_.end()) return;
  NativeChild& native = it->second;
  platform::SetNativeContent(child, false);
  if (native.host) native.host->SetNativeArea(child, RECT{});
  g_signal_handlers_disconnect_by_data(native.widget, &native);
  if (GtkWidget* parent = gtk_widget_get_parent(native.widget))
    gtk_container_remove(GTK_CONTAINER(parent), native.widget);
  g_object_unref(native.widget);
  natives_.erase(it);
}

void Presenter::SyncNative(NativeChild& native) {
  const HWND top = GetAncestor(native.child, GA_ROOT);
  TopLevelWindow* host = EnsureMirror(top);
  if (!host) return;
  RECT client{}, top_rect{};
  GetClientRect(native.child, &client);
  POINT origin{0, 0};
  ClientToScreen(native.child, &origin);
  GetWindowRect(top, &top_rect);
  const RECT placed{origin.x - top_rect.left, origin.y - top_rect.top, origin.x - top_rect.left + client.right,
                    origin.y - top_rect.top + client.bottom};
  GtkWidget* layer = GTK_WIDGET(host->layer());
  if (native.host != host || gtk_widget_get_parent(native.widget) != layer) {
    if (native.host && native.host != host) native.host->SetNativeArea(native.child, RECT{});
    if (GtkWidget* parent = gtk_widget_get_parent(native.widget))
      gtk_container_remove(GTK_CONTAINER(parent), native.widget);
    gtk_fixed_put(host->layer(), native.widget, placed.left, placed.top);
    native.host = host;
    native.placed = RECT{};
    native.shown = !gtk_widget_get_visible(native.widget);  // forces the show state below
  }
  // On the display window, which in full screen starts inside the window.
  const RECT shown_at{placed.left + host->offset().x, placed.top + host->offset().y, placed.right + host->offset().x,
                      placed.bottom + host->offset().y};
  if (!(shown_at == native.placed)) {
    gtk_fixed_move(host->layer(), native.widget, shown_at.left, shown_at.top);
    gtk_widget_set_size_request(native.widget, client.right, client.bottom);
    native.placed = shown_at;
  }
  const bool shown = IsWindowVisible(native.child) != FALSE;
  if (shown != native.shown) {
    gtk_widget_set_visible(native.widget, shown);
    native.shown = shown;
  }
  host->SetNativeArea(native.child, shown ? placed : RECT{});
}

}  // namespace kavro::gtk::detail

namespace kavro::gtk {

bool AttachNativeChild(HWND child, GtkWidget* widget) {
  detail::Presenter* p = detail::Current();
  return p && p->Attach(child, widget);
}

void DetachNativeChild(HWND child) {
  if (detail::Presenter* p = detail::Current()) p->Detach(child);
}

}  // namespace kavro::gtk
