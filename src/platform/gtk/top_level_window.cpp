#include "platform/gtk/top_level_window.h"

#include <algorithm>
#include <string>

#include "platform/core/utf.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/screen_picture.h"

namespace kavro::gtk {
namespace {

RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

TopLevelWindow::TopLevelWindow(HWND hwnd) : hwnd_(hwnd) {
  GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  window_ = GTK_WINDOW(w);
  g_object_ref_sink(w);
  gtk_window_set_decorated(window_, FALSE);
  gtk_widget_set_app_paintable(w, TRUE);
  gtk_widget_add_events(w, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                               GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_STRUCTURE_MASK);
  // Where the window goes is the window manager's business, not GTK's: the
  // position is the user's, so desktop window managers keep it.
  gtk_window_set_position(window_, GTK_WIN_POS_NONE);
  GdkGeometry geometry{};
  gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_USER_POS);
  layer_ = GTK_FIXED(gtk_fixed_new());
  gtk_container_add(GTK_CONTAINER(w), GTK_WIDGET(layer_));
  gtk_widget_show(GTK_WIDGET(layer_));
  g_signal_connect(w, "draw", G_CALLBACK(&TopLevelWindow::OnDraw), this);
}

TopLevelWindow::~TopLevelWindow() {
  if (settle_source_) g_source_remove(settle_source_);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(GTK_WIDGET(window_));
  g_object_unref(window_);
  if (surface_) cairo_surface_destroy(surface_);
}

GdkVisual* TopLevelWindow::WantedVisual() const {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
  // Only a layered window has pixels to see through. An opaque window with
  // an alpha channel costs every frame: the X server keeps such a window
  // off the screen and blends it on, and a compositor blends it again.
  const bool layered = (GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  GdkVisual* rgba = layered ? gdk_screen_get_rgba_visual(screen) : nullptr;
  return rgba ? rgba : gdk_screen_get_system_visual(screen);
}

void TopLevelWindow::ChooseVisual() {
  GtkWidget* w = GTK_WIDGET(window_);
  GdkVisual* wanted = WantedVisual();
  if (gtk_widget_get_visual(w) == wanted) return;
  // The visual is the X window's own: a window made with the other one is
  // made again (it is not on the display now).
  if (gtk_widget_get_realized(w)) gtk_widget_unrealize(w);
  gtk_widget_set_visual(w, wanted);
}

void TopLevelWindow::SetTaskBarEntry(bool listed) {
  if (task_bar_entry_ == listed) return;
  task_bar_entry_ = listed;
  gtk_window_set_skip_taskbar_hint(window_, !listed);
  gtk_window_set_skip_pager_hint(window_, !listed);
}

void TopLevelWindow::MarkPixels(const RECT& changed) {
  pixels_dirty_ = true;
  dirty_ = Union(dirty_, changed);
}

void TopLevelWindow::SetNativeArea(HWND child, const RECT& area) {
  const bool empty = area.right <= area.left || area.bottom <= area.top;
  auto it = native_areas_.find(child);
  if (empty ? it == native_areas_.end() : it != native_areas_.end() && it->second == area) return;
  if (empty) {
    native_areas_.erase(it);
  } else {
    native_areas_[child] = area;
  }
  // Before the first picture there is no shape yet; composing makes it.
  if (surface_) UpdateShapes();
}

RECT TopLevelWindow::DisplayRect(bool* fullscreen) const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  RECT client{};
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd_, &origin);
  const platform::ScreenConfig& screen = platform::Screen();
  // Full screen: a window that is not maximised, over the whole screen, whose
  // client area starts at the screen's corner and either is the screen or
  // has the frame pushed off the screen's edges (a skinned frame keeps its
  // last row on the screen). The display window is the screen, and the frame
  // beyond it is not shown. A window merely larger than a small screen is
  // not full screen.
  const bool covers = r.left <= 0 && r.top <= 0 && r.right >= screen.width && r.bottom >= screen.height;
  const bool at_corner = origin.x == 0 && origin.y == 0;
  const bool exact = client.right == screen.width && client.bottom == screen.height;
  const bool frame_off_screen = r.left < 0 && r.top < 0;
  *fullscreen = !IsIconic(hwnd_) && !IsZoomed(hwnd_) && covers && at_corner && (exact || frame_off_screen);
  if (*fullscreen) return RECT{0, 0, screen.width, screen.height};
  // A maximised window's sizing frame lies beyond the screen's edges, where
  // desktop window managers do not let a window go: the display window is
  // the part on the screen.
  if (IsZoomed(hwnd_))
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, screen.width),
                std::min<LONG>(r.bottom, screen.height)};
  return r;
}

void TopLevelWindow::Sync(bool iconify_instead_of_hiding) {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  bool want_fullscreen = false;
  const RECT d = DisplayRect(&want_fullscreen);
  const bool minimised = IsIconic(hwnd_) != FALSE;
  const bool visible = IsWindowVisible(hwnd_) != FALSE;
  // A minimised window's rectangle is parked far off the screen, and so is an
  // owned window that follows it there: the display keeps the last real place
  // (for the task bar, and for coming back), and a window wholly off the
  // screen is not shown, since desktop window managers pull such windows back
  // into view.
  const platform::ScreenConfig& screen = platform::Screen();
  const bool off_screen = r.right <= 0 || r.bottom <= 0 || r.left >= screen.width || r.top >= screen.height;
  const POINT offset{r.left - d.left, r.top - d.top};
  if (offset.x != offset_.x || offset.y != offset_.y) {
    offset_ = offset;
    MarkAllPixels();
  }
  // A window whose layering changed while on the display leaves it, to come
  // back below made with the visual it needs now.
  if (shown_ && gtk_widget_get_visual(GTK_WIDGET(window_)) != WantedVisual()) {
    gtk_widget_hide(GTK_WIDGET(window_));
    shown_ = false;
    requested_.Forget();
    geometry_dirty_ = true;
    visibility_dirty_ = true;
  }
  // Leaving full screen comes first, so that the desktop's own restoring of
  // the window does not follow our placement.
  if (!want_fullscreen && fullscreen_) SetFullscreen(false);
  if (geometry_dirty_ && !minimised && !off_screen) {
    if (requested_.RequestPosition({d.left, d.top})) gtk_window_move(window_, d.left, d.top);
    const SIZE size{std::max(1, static_cast<int>(d.right - d.left)), std::max(1, static_cast<int>(d.bottom - d.top))};
    if (requested_.RequestSize(size)) gtk_window_resize(window_, size.cx, size.cy);
    geometry_dirty_ = false;
  }
  if (title_dirty_) {
    const int length = GetWindowTextLengthW(hwnd_);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
    gtk_window_set_title(window_, platform::ToUtf8(text).c_str());
    title_dirty_ = false;
  }
  const bool resized = picture_.width != r.right - r.left || picture_.height != r.bottom - r.top;
  // Hidden windows keep their changes until they show.
  if ((pixels_dirty_ || resized) && !minimised && visible) Recompose();

  if (visibility_dirty_) {
    visibility_dirty_ = false;
    const bool want_iconified = visible && minimised && iconify_instead_of_hiding;
    const bool want_shown = visible && (minimised ? want_iconified : !off_screen);
    if (want_shown && !shown_) {
      // A window the desktop had iconified when we took it off the display
      // would be mapped iconified again (and take its group along).
      if (!want_iconified) gtk_window_deiconify(window_);
      ChooseVisual();
      gtk_widget_show(GTK_WIDGET(window_));
      shown_ = true;
      // A desktop window manager takes a newly mapped window into its frame
      // and places the frame, telling places within the frame or none at
      // all meanwhile: what it reports then is not the user's doing, and the
      // window is put where it belongs once that is over.
      SettleAfterStateChange();
    } else if (!want_shown && shown_) {
      gtk_widget_hide(GTK_WIDGET(window_));
      shown_ = false;
      // Unmapped, the window answers nothing in order any more.
      requested_.Forget();
      geometry_dirty_ = true;
    }
    if (want_iconified != iconified_) {
      if (want_iconified) {
        gtk_window_iconify(window_);
      } else if (shown_) {
        gtk_window_deiconify(window_);
      }
      iconified_ = want_iconified;
    }
  }
  if (want_fullscreen && !fullscreen_ && shown_) SetFullscreen(true);
}

void TopLevelWindow::SetFullscreen(bool fullscreen) {
  // The desktop is told, so that the window lies above the panels, which a
  // placement alone does not get past every window manager.
  SettleAfterStateChange();
  if (fullscreen) {
    gtk_window_fullscreen(window_);
  } else {
    gtk_window_unfullscreen(window_);
  }
  fullscreen_ = fullscreen;
}

void TopLevelWindow::SettleAfterStateChange() {
  constexpr guint kSettleMs = 250;
  settling_ = true;
  if (settle_source_) g_source_remove(settle_source_);
  settle_source_ = g_timeout_add(
      kSettleMs,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<TopLevelWindow*>(data);
        self->settling_ = false;
        self->settle_source_ = 0;
        self->requested_.Forget();
        self->geometry_dirty_ = true;
        return G_SOURCE_REMOVE;
      },
      this);
}

DisplayChange TopLevelWindow::Configured(const GdkEventConfigure& event) {
  bool fullscreen = false;
  const RECT r = DisplayRect(&fullscreen);
  // While parked (minimised, or following a minimised owner) the display's
  // place is the one to come back to, not news; a full-screen or maximised
  // window keeps the place its state gives it.
  if (!shown_ || IsIconic(hwnd_) || settling_ || fullscreen || IsZoomed(hwnd_)) {
    // Still what the display has: a move answered later is measured
    // against it.
    requested_.NoteDisplayedSize({event.width, event.height});
    return {};
  }
  // Where the window is now, asked of the display: a notification sent while
  // a desktop window manager reparents the window into its frame tells the
  // place within the frame, not on the screen.
  gint x = event.x, y = event.y;
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) gdk_window_get_origin(w, &x, &y);
  DisplayChange change =
      requested_.Confirm({x, y}, {event.width, event.height}, {r.left, r.top}, {r.right - r.left, r.bottom - r.top});
  // A window without a sizing frame keeps its size whatever the desktop does;
  // the next sync asks for it again.
  if (change.resized && !(GetWindowLongW(hwnd_, GWL_STYLE) & WS_THICKFRAME)) {
    change.resized.reset();
    geometry_dirty_ = true;
  }
  return change;
}

void TopLevelWindow::Recompose() {
  const int old_width = picture_.width, old_height = picture_.height;
  gdi::ComposeWindowPicture(hwnd_, picture_);
  // The surface reads the picture's pixels in place; they may have moved.
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (picture_.width != old_width || picture_.height != old_height) whole_dirty_ = true;
  if (picture_.pixels.empty()) {
    pixels_dirty_ = whole_dirty_ = false;
    dirty_ = {};
    return;  // nothing to show for an empty rectangle
  }
  const bool composited = Composited();
  visible_ = ShapedByPixels(hwnd_) ? VisibleRegion(picture_, composited ? 1 : kUnblendedMinAlpha) : nullptr;
  if (visible_ && !composited) Unblend(picture_);
  surface_ =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture_.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          picture_.width, picture_.height, picture_.width * 4);
  UpdateShapes();
  if (whole_dirty_) {
    gtk_widget_queue_draw(GTK_WIDGET(window_));
  } else if (dirty_.right > dirty_.left && dirty_.bottom > dirty_.top) {
    gtk_widget_queue_draw_area(GTK_WIDGET(window_), dirty_.left + offset_.x, dirty_.top + offset_.y,
                               dirty_.right - dirty_.left, dirty_.bottom - dirty_.top);
  }
  dirty_ = {};
  pixels_dirty_ = whole_dirty_ = false;
}

bool TopLevelWindow::Composited() const {
  return gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window_))) != FALSE;
}

void TopLevelWindow::UpdateShapes() {
  RegionPtr shape;
  if (visible_) {
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
    if (ex_style & WS_EX_TRANSPARENT) {
      shape.reset(cairo_region_create());  // click-through, widgets included
    } else {
      // Embedded widgets show whatever the pixels beneath them are, and
      // take the clicks there.
      shape.reset(cairo_region_copy(visible_.get()));
      for (const auto& [child, a] : native_areas_) {
        const cairo_rectangle_int_t r{a.left, a.top, a.right - a.left, a.bottom - a.top};
        cairo_region_union_rectangle(shape.get(), &r);
      }
    }
    cairo_region_translate(shape.get(), offset_.x, offset_.y);
  }
  const bool same = (!shape && !shape_) || (shape && shape_ && cairo_region_equal(shape.get(), shape_.get()));
  if (same) return;
  GtkWidget* w = GTK_WIDGET(window_);
  // Click-through: pixels that do not show are not the window's.
  gtk_widget_input_shape_combine_region(w, shape.get());
  // The outline as well: a desktop window manager gives its frame the
  // window's bounding shape (not its input shape), and without a compositor
  // the shape is all that cuts the window's outline. With one, the pixels'
  // own alpha blends the soft edge inside it.
  gtk_widget_shape_combine_region(w, shape.get());
  shape_ = std::move(shape);
}

gboolean TopLevelWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* self = static_cast<TopLevelWindow*>(data);
  cairo_surface_t* surface = self->surface_;
  if (!surface) return FALSE;
  cairo_save(cr);
  if (!self->native_areas_.empty()) {
    // The native widgets paint their own areas over whatever is there: the
    // pixels beneath them are never seen, so they are not sent.
    const cairo_rectangle_int_t whole{0, 0, cairo_image_surface_get_width(surface) + self->offset_.x,
                                      cairo_image_surface_get_height(surface) + self->offset_.y};
    RegionPtr uncovered(cairo_region_create_rectangle(&whole));
    for (const auto& [child, a] : self->native_areas_) {
      const cairo_rectangle_int_t r{a.left + self->offset_.x, a.top + self->offset_.y, a.right - a.left,
                                    a.bottom - a.top};
      cairo_region_subtract_rectangle(uncovered.get(), &r);
    }
    gdk_cairo_region(cr, uncovered.get());
    cairo_clip(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, surface, self->offset_.x, self->offset_.y);
  cairo_paint(cr);
  cairo_restore(cr);
  if (!self->drawn_) {
    self->drawn_ = true;
    if (self->first_drawn_) self->first_drawn_();
  }
  return FALSE;  // native child widgets are drawn over the pixels
}

}  // namespace kavro::gtk
