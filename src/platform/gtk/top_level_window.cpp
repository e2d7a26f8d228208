#include "platform/gtk/top_level_window.h"

#include <algorithm>
#include <string>

#include "platform/core/utf.h"
#include "platform/core/window.h"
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
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(w))) gtk_widget_set_visual(w, rgba);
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
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(GTK_WIDGET(window_));
  g_object_unref(window_);
  if (surface_) cairo_surface_destroy(surface_);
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

void TopLevelWindow::Sync(bool iconify_instead_of_hiding) {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  const bool minimised = IsIconic(hwnd_) != FALSE;
  const bool visible = IsWindowVisible(hwnd_) != FALSE;
  // A minimised window's rectangle is parked far off the screen; the display
  // keeps its last real place for the task bar.
  if (geometry_dirty_ && !minimised) {
    gtk_window_move(window_, r.left, r.top);
    gtk_window_resize(window_, std::max(1, static_cast<int>(r.right - r.left)),
                      std::max(1, static_cast<int>(r.bottom - r.top)));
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
    const bool want_shown = visible && (!minimised || want_iconified);
    if (want_shown && !shown_) {
      gtk_widget_show(GTK_WIDGET(window_));
      shown_ = true;
    } else if (!want_shown && shown_) {
      gtk_widget_hide(GTK_WIDGET(window_));
      shown_ = false;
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
}

void TopLevelWindow::Recompose() {
  const int old_width = picture_.width, old_height = picture_.height;
  picture_ = gdi::ComposeWindowPicture(hwnd_);
  // The surface reads the picture's pixels in place; they have moved.
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (picture_.width != old_width || picture_.height != old_height) whole_dirty_ = true;
  if (picture_.pixels.empty()) {
    pixels_dirty_ = whole_dirty_ = false;
    dirty_ = {};
    return;  // nothing to show for an empty rectangle
  }
  surface_ =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture_.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          picture_.width, picture_.height, picture_.width * 4);
  visible_ = ShapedByPixels(hwnd_) ? VisibleRegion(picture_) : nullptr;
  UpdateShapes();
  if (whole_dirty_) {
    gtk_widget_queue_draw(GTK_WIDGET(window_));
  } else if (dirty_.right > dirty_.left && dirty_.bottom > dirty_.top) {
    gtk_widget_queue_draw_area(GTK_WIDGET(window_), dirty_.left, dirty_.top, dirty_.right - dirty_.left,
                               dirty_.bottom - dirty_.top);
  }
  dirty_ = {};
  pixels_dirty_ = whole_dirty_ = false;
}

void TopLevelWindow::UpdateShapes() {
  const bool composited = gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(window_)));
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
  }
  const bool same = (!shape && !shape_) || (shape && shape_ && cairo_region_equal(shape.get(), shape_.get()));
  if (same && shaped_bounding_ == (shape && !composited)) return;
  GtkWidget* w = GTK_WIDGET(window_);
  // Click-through: pixels that do not show are not the window's.
  gtk_widget_input_shape_combine_region(w, shape.get());
  // Without a compositor alpha is not blended, so the shape cuts the window's
  // outline instead; with one the pixels' own alpha does it.
  const bool bounding = shape && !composited;
  gtk_widget_shape_combine_region(w, bounding ? shape.get() : nullptr);
  shaped_bounding_ = bounding;
  shape_ = std::move(shape);
}

gboolean TopLevelWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* self = static_cast<TopLevelWindow*>(data);
  if (!self->surface_) return FALSE;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, self->surface_, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;  // native child widgets are drawn over the pixels
}

}  // namespace kavro::gtk
