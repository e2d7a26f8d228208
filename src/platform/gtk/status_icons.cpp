// Notification-area icons as GTK status icons. GtkStatusIcon is deprecated
// in GTK 3 but is what the X11 system trays still speak.
#include <map>
#include <utility>

#include "platform/core/utf.h"
#include "platform/core/window.h"
#include "platform/gdi/device_context.h"
#include "platform/gtk/presenter_state.h"
#include "platform/shell/notify_icon.h"

// Keeps one GTK status icon per window handle and icon id, created on the first change notice for
// that pair and dropped when it is removed or the presenter is destroyed. The icon's picture is
// drawn by the drawing layer into a pixel buffer and handed to GTK as a pixbuf. Primary and
// secondary button releases are posted to the owning window as its callback message.
// InstallStatusIcons registers the presenter and RemoveStatusIcons unregisters it before freeing
// it.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace kavro::gtk::detail {
namespace {

// The size icons are rendered at; the tray scales them to its own.
constexpr int kIconSize = 48;
constexpr LPARAM kLeftButtonUp = 0x0202;   // WM_LBUTTONUP
constexpr LPARAM kRightButtonUp = 0x0205;  // WM_RBUTTONUP

struct IconEntry {
  GtkStatusIcon* icon = nullptr;
  shell::NotifyIcon record;
};

// The icon's pixels, as the drawing layer draws it, in a pixbuf.
GdkPixbuf* PixbufOf(HICON icon) {
  platform::PixelBuffer pixels(kIconSize, kIconSize);
  HDC dc =
      gdi::CreateDeviceContext(pixels, POINT{0, 0}, RECT{0, 0, kIconSize, kIconSize}, {}, gdi::TargetAlpha::kPreserve);
  const bool drawn = dc && DrawIconEx(dc, 0, 0, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
  if (dc) gdi::ReleaseDeviceContext(dc);
  if (!drawn) return nullptr;
  // The surface only wraps the buffer's memory, with a stride of 48 * 4 = 192 bytes per row; the
  // pixbuf is a copy, so the surface can be destroyed while the buffer is still alive.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.pixels.data()), CAIRO_FORMAT_ARGB32, kIconSize, kIconSize, kIconSize * 4);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, kIconSize, kIconSize);
  cairo_surface_destroy(surface);
  return pixbuf;
}

class StatusIcons final : public shell::NotifyIconPresenter {
 public:
  ~StatusIcons() override {
    for (auto& [key, entry] : icons_) Drop(entry);
  }

  void OnIconChanged(const shell::NotifyIcon& record) override {
    // A std::map entry keeps its address until erased, so &entry stays valid as the signal's data
    // for the icon's whole life.
    IconEntry& entry = icons_[{record.hwnd, record.id}];
    if (!entry.icon) {
      entry.icon = gtk_status_icon_new();
      g_signal_connect(entry.icon, "button-release-event", G_CALLBACK(OnRelease), &entry);
    }
    // Redraws when the icon handle changed or the status icon has no image yet; if drawing fails,
    // the image it had stays.
    if (record.icon != entry.record.icon || !gtk_status_icon_get_storage_type(entry.icon)) {
      if (GdkPixbuf* pixbuf = record.icon ? PixbufOf(record.icon) : nullptr) {
        gtk_status_icon_set_from_pixbuf(entry.icon, pixbuf);
        g_object_unref(pixbuf);
      }
    }
    entry.record = record;
    gtk_status_icon_set_tooltip_text(entry.icon, platform::ToUtf8(record.tip).c_str());
    gtk_status_icon_set_title(entry.icon, platform::ToUtf8(record.tip).c_str());
    gtk_status_icon_set_visible(entry.icon, TRUE);
  }

  GtkStatusIcon* Find(HWND hwnd, UINT id) const {
    auto it = icons_.find({hwnd, id});
    return it == icons_.end() ? nullptr : it->second.icon;
  }

  void OnIconRemoved(HWND hwnd, UINT id) override {
    auto it = icons_.find({hwnd, id});
    if (it == icons_.end()) return;
    Drop(it->second);
    icons_.erase(it);
  }

 private:
  static void Drop(IconEntry& entry) {
    // Handlers are disconnected before the unref, so a late release can never reach an entry being
    // erased.
    g_signal_handlers_disconnect_by_data(entry.icon, &entry);
    gtk_status_icon_set_visible(entry.icon, FALSE);
    g_object_unref(entry.icon);
  }

  static gboolean OnRelease(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
    const shell::NotifyIcon& record = static_cast<IconEntry*>(data)->record;
    // FALSE leaves the event to GTK; a middle or other button also ends here through the zero
    // below.
    if (!record.callback_message || !IsWindow(record.hwnd)) return FALSE;
    const LPARAM what = event->button == GDK_BUTTON_PRIMARY     ? kLeftButtonUp
                        : event->button == GDK_BUTTON_SECONDARY ? kRightButtonUp
                                                                : 0;
    if (!what) return FALSE;
    // Posted, so the window's handler runs from the message loop (it may open
    // a menu or a dialog) and not inside GTK's event delivery.
    PostMessageW(record.hwnd, record.callback_message, record.id, what);
    return TRUE;
  }

  std::map<std::pair<HWND, UINT>, IconEntry> icons_;
};

std::unique_ptr<StatusIcons>& Icons() {
  static std::unique_ptr<StatusIcons> icons;
  return icons;
}

}  // namespace

void InstallStatusIcons() {
  Icons() = std::make_unique<StatusIcons>();
  shell::SetNotifyIconPresenter(Icons().get());
}

void RemoveStatusIcons() {
  // Unregistered first, so no change or removal notice reaches the presenter while it is
  // destroyed.
  shell::SetNotifyIconPresenter(nullptr);
  Icons().reset();
}

GtkStatusIcon* StatusIconFor(HWND hwnd, UINT id) { return Icons() ? Icons()->Find(hwnd, id) : nullptr; }

}  // namespace kavro::gtk::detail

G_GNUC_END_IGNORE_DEPRECATIONS
