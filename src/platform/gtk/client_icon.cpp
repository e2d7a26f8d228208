// Every window of the client carries its icon (_NET_WM_ICON), so the task
// bar and Alt+Tab show it rather than a generic one.
#include "platform/core/app_identity.h"
#include "platform/core/types.h"
#include "platform/gtk/presenter_state.h"
#include "platform/res/resources.h"

namespace kavro::gtk::detail {

void SetClientIcon() {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(platform::kClientIconId), RT_ICON);
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  const DWORD size = SizeofResource(nullptr, resource);
  if (!bytes || size == 0) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const bool written = gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(bytes), size, nullptr) != FALSE;
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
  if (written && closed)
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
  g_object_unref(loader);
}

}  // namespace kavro::gtk::detail
