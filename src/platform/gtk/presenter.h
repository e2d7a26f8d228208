// The presenter: the window manager's top-level windows as real windows on an
// X display, real input fed back through the window manager's input path, the
// GLib main loop as the message loop's event source, and real message boxes,
// pop-up menus and notification-area icons.
//
// Without a display (DISPLAY unset, or the display cannot be opened),
// Initialize returns false and changes nothing: the window manager stays
// headless, modal UI is answered by its responders, and the client can run
// its windows without showing them.
#pragma once

#include <functional>

#include "platform/core/types.h"

typedef struct _GtkWidget GtkWidget;

namespace kavro::gtk {

// Opens the display (X11, also inside a Wayland session through XWayland),
// gives the window manager the real screen and work area, and installs the
// event source, the message box, menu and notification-icon presenters and
// the window mirror. GTK may take its own arguments out of argc/argv.
bool Initialize(int* argc, char*** argv);
// Takes all of it back: the window manager is headless again and every
// mirrored window is gone from the display.
void Shutdown();
bool IsInitialized();

// Embeds a native widget (the browser view) in the top-level window of
// `child`'s top-level ancestor, over the child's client rectangle, moved,
// sized, shown and hidden with it. Keys typed into the widget are offered to
// the window manager's pre-translation chain first and reach the widget only
// when no handler took them. The presenter holds a reference to the widget
// until DetachNativeChild or the child's destruction. False when the presenter
// is not running or `child` is not a child window.
bool AttachNativeChild(HWND child, GtkWidget* widget);
void DetachNativeChild(HWND child);

// Runs `then` from the main loop once the top-level window of `hwnd` has put
// its first frame on the display (soon, when it already has), so that work
// the first frame does not need waits until the user sees the window. It is
// dropped, never run, when `hwnd` is destroyed first. False when the
// presenter is not running.
bool AfterFirstFrame(HWND hwnd, std::function<void()> then);

}  // namespace kavro::gtk
