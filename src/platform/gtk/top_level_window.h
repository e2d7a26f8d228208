// One top-level window of the window manager as an undecorated GTK window,
// with an alpha channel where it is layered: placed at its window rectangle,
// painting its composed pixels, shaped where it is layered by its visible
// pixels together with the embedded native widgets shown over them. Changes
// are marked as they are reported and applied together by Sync, once per turn
// of the message loop; a change of the native widgets reshapes at once.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <optional>

#include "platform/core/pixel_buffer.h"
#include "platform/core/types.h"
#include "platform/gtk/requested_geometry.h"
#include "platform/gtk/window_picture.h"

namespace kavro::gtk {

class TopLevelWindow {
 public:
  explicit TopLevelWindow(HWND hwnd);
  ~TopLevelWindow();
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  GtkWindow* window() const { return window_; }
  // The layer native child widgets are placed on, over the window's pixels.
  GtkFixed* layer() const { return layer_; }
  // Where the window's own coordinates lie on the display window: (0, 0)
  // but in full screen, where the display window is the screen and the
  // frame around the client area lies beyond it.
  POINT offset() const { return offset_; }
  // Shown on the display (minimised windows are not).
  bool shown() const { return shown_; }
  // Whether the window had its first placement (it shows only after that).
  bool placed() const { return placed_; }
  void MarkPlaced() { placed_ = true; }
  // Whether the window has painted its pixels on the display at least once;
  // `drawn` is called when it first has.
  bool drawn() const { return drawn_; }
  void OnFirstDrawn(std::function<void()> drawn) { first_drawn_ = std::move(drawn); }

  void MarkGeometry() { geometry_dirty_ = true; }
  void MarkPixels(const RECT& changed);  // window coordinates
  void MarkAllPixels() { pixels_dirty_ = true, whole_dirty_ = true; }
  void MarkTitle() { title_dirty_ = true; }
  void MarkVisibility() { visibility_dirty_ = true; }
  // Whether the desktop lists the window in its task bar and pager.
  void SetTaskBarEntry(bool listed);

  // Where the native widget embedded for `child` shows, window coordinates;
  // empty when it does not (hidden or detached). The widget draws over the
  // window's pixels whatever they are, so its rectangle belongs to the shape.
  void SetNativeArea(HWND child, const RECT& area);

  // Applies what changed. `iconify_instead_of_hiding`: a window manager on the
  // display shows minimised windows in its task bar.
  void Sync(bool iconify_instead_of_hiding);

  // The display reports where the window is: what of it is not the answer to
  // our own requests is the desktop window manager's doing.
  DisplayChange Configured(const GdkEventConfigure& event);
  // The desktop window manager iconified or de-iconified the window itself,
  // so there is nothing to ask of it for that.
  void NoteIconified(bool iconified) { iconified_ = iconified; }

 private:
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  void Recompose();
  void UpdateShapes();
  bool Composited() const;
  // Before the window goes on the display: an alpha channel for a layered
  // window, none for an opaque one.
  void ChooseVisual();
  GdkVisual* WantedVisual() const;
  // The part of the window the display window covers, screen coordinates.
  RECT DisplayRect(bool* fullscreen) const;

  HWND hwnd_;
  GtkWindow* window_ = nullptr;
  GtkFixed* layer_ = nullptr;
  // Without a compositor nothing blends the alpha: the picture of a window
  // shaped by its pixels is then kept unblended, opaque inside the shape.
  platform::PixelBuffer picture_;
  cairo_surface_t* surface_ = nullptr;  // over picture_
  RequestedGeometry requested_;
  RegionPtr visible_;                  // of the picture, layered windows only
  std::map<HWND, RECT> native_areas_;  // shown native widgets only
  RegionPtr shape_;                    // null: the whole rectangle
  RECT dirty_{};
  POINT offset_{};
  bool geometry_dirty_ = true;
  bool pixels_dirty_ = true;
  bool whole_dirty_ = true;
  bool title_dirty_ = true;
  bool visibility_dirty_ = true;
  bool shown_ = false;
  bool iconified_ = false;
  bool fullscreen_ = false;
  bool placed_ = false;
  bool drawn_ = false;
  std::function<void()> first_drawn_;
  std::optional<bool> task_bar_entry_;
  // After the window is mapped, or the desktop is told of a change of
  // full-screen state, the desktop moves the window on its own (into its
  // frame, to the screen, back to where it had it before); meanwhile its
  // notifications are not news, and afterwards the window is put where the
  // window manager of src/platform/core has it.
  void SettleAfterStateChange();
  void SetFullscreen(bool fullscreen);
  bool settling_ = false;
  guint settle_source_ = 0;
};

}  // namespace kavro::gtk
