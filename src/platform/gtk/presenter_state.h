// Internal: the running presenter. It observes the window manager, mirrors
// its top-level windows, serves as its event source over the GLib main
// context, and keeps the native child widgets, pointer grab and focus in step.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "platform/core/window_manager.h"
#include "platform/gtk/top_level_window.h"

namespace kavro::gtk::detail {

struct NativeChild {
  HWND child = nullptr;
  GtkWidget* widget = nullptr;  // referenced while attached
  TopLevelWindow* host = nullptr;
  RECT placed{};  // last position and size given to GTK, on the host display window
  bool shown = false;
};

class Presenter final : public platform::WindowObserver, public platform::EventSource {
 public:
  Presenter();
  ~Presenter() override;

  // Window manager observer.
  void OnWindowCreated(HWND hwnd) override;
  void OnWindowDestroyed(HWND hwnd) override;
  void OnWindowRectChanged(HWND hwnd, const RECT& window_rect) override;
  void OnWindowShown(HWND hwnd, bool visible) override;
  void OnZOrderChanged() override { z_order_dirty_ = true; }
  void OnPixelsChanged(HWND hwnd, const RECT& changed) override;
  void OnLayeredChanged(HWND hwnd) override;
  void OnTextChanged(HWND hwnd) override;

  // Event source: the monotonic clock and one GLib main-context iteration.
  std::uint64_t NowMs() override;
  bool WaitForEvent(std::uint64_t next_due_ms) override;

  // Brings the display up to date with the window manager.
  void Flush();

  TopLevelWindow* Mirror(HWND top_level);  // null when not mirrored
  TopLevelWindow* MirrorOf(GtkWidget* window);
  // The native child whose widget holds `widget` (or is it), or null.
  NativeChild* NativeHolding(GtkWidget* widget);

  bool Attach(HWND child, GtkWidget* widget);
  void Detach(HWND child);

  void AfterFirstFrame(HWND hwnd, std::function<void()> then);

  // Pointer grab while a press or the window manager's capture lasts; a menu
  // or dialog of our own needs the pointer itself.
  void PressedIn(TopLevelWindow* window) { pressed_ = window; }
  void Released() { pressed_ = nullptr; }
  void SuspendGrab(bool suspend);
  // GTK moved its focus onto an embedded widget: the window manager's focus
  // follows, and both agree from here.
  void NativeFocused(NativeChild& native);

  // The last pointer or key event from the display: menus pop up with it as
  // their trigger (its time and device make their grab).
  void NoteEvent(const GdkEvent* event);
  // A handler of a display event changed the window manager's state: the
  // message loop must look at its queue before it waits again.
  void TouchedWindowManager() { touched_window_manager_ = true; }
  // The display made `active` the active window itself: nothing to ask of it.
  void ActiveSynced(HWND active) { focused_active_ = active; }
  GdkEvent* LastEvent() const { return last_event_; }

 private:
  TopLevelWindow* EnsureMirror(HWND top_level);
  void MarkTopOf(HWND hwnd, const RECT& changed);
  void SyncNative(NativeChild& native);
  void SyncZOrder();
  void SyncActive();
  void SyncFocus();
  void SyncGrab();
  // Runs, one at a time, the waiting work of windows whose first frame is
  // out; each may create or destroy windows.
  void ScheduleAfterFirstFrame();
  void RunAfterFirstFrame();

  std::map<HWND, std::unique_ptr<TopLevelWindow>> windows_;
  std::multimap<HWND, std::function<void()>> after_first_frame_;
  guint after_first_frame_source_ = 0;
  std::map<HWND, NativeChild> natives_;
  bool z_order_dirty_ = true;
  HWND focused_active_ = nullptr;
  HWND synced_focus_ = nullptr;
  TopLevelWindow* pressed_ = nullptr;
  GdkSeat* grabbed_ = nullptr;
  int grab_suspended_ = 0;
  GdkEvent* last_event_ = nullptr;
  bool touched_window_manager_ = false;
  gulong composited_handler_ = 0;
};

Presenter* Current();

// Input handlers of a mirrored window and of an embedded widget.
void ConnectWindowInput(TopLevelWindow& window);
void ConnectNativeInput(NativeChild& native);
// What the desktop's window manager does to a mirrored window.
void ConnectDesktopChanges(TopLevelWindow& window);

// Whether the desktop lists the window in its task bar: a window of the
// application's own, or an unowned one that is not a tool window.
bool HasOwnTaskBarEntry(HWND hwnd);
// The window that stands for `hwnd`'s group on the desktop: itself when it
// has a task-bar entry, otherwise the nearest owner that has one.
HWND GroupLeader(HWND hwnd);

// Where an application window without an owner first shows when its
// template left it in the screen's corner: centred on the work area, inside
// it. The window is moved there before it first shows.
RECT FirstPlacement(const RECT& window, const RECT& work);
void PlaceBeforeFirstShow(HWND hwnd);

// Gives every window the client's icon.
void SetClientIcon();

// Modal UI and the notification area.
void InstallModalPresenters();
void RemoveModalPresenters();
void InstallStatusIcons();
void RemoveStatusIcons();
// The status icon shown for the window's icon `id`, or null.
GtkStatusIcon* StatusIconFor(HWND hwnd, UINT id);

}  // namespace kavro::gtk::detail
