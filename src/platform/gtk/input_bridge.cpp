// Real pointer and keyboard input becomes the window manager's input: the
// same injection path the headless tests drive, in screen (root) coordinates,
// so hit testing, capture, double clicks on the window manager's clock, the
// move and size loops and dialog keys behave as they do headless.
#include <array>
#include <cmath>

#include "platform/core/window.h"
#include "platform/gtk/key_map.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {
namespace {

POINT RootPoint(double x_root, double y_root) {
  return POINT{static_cast<LONG>(std::lround(x_root)), static_cast<LONG>(std::lround(y_root))};
}

bool ButtonOf(guint button, platform::MouseButton* out) {
  if (button == GDK_BUTTON_PRIMARY)
    *out = platform::MouseButton::kLeft;
  else if (button == GDK_BUTTON_SECONDARY)
    *out = platform::MouseButton::kRight;
  else
    return false;
  return true;
}

// Events that an embedded widget got first come up to the window when the
// widget leaves them; the widget's own handlers reported them already.
bool OwnEvent(GtkWidget* window, GdkEvent* event) { return gtk_get_event_widget(event) == window; }

// The code of the key as typed without modifiers, so Shift+1 is still '1'.
int VirtualKeyOf(const GdkEventKey* event) {
  guint keyval = event->keyval;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  guint plain = 0;
  if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(0),
                                          event->group, &plain, nullptr, nullptr, nullptr))
    keyval = plain;
  return VirtualKeyFromKeyval(keyval);
}

void InjectButton(const GdkEventButton* event) {
  if (Presenter* p = Current()) p->NoteEvent(reinterpret_cast<const GdkEvent*>(event));
  platform::MouseButton button;
  if (!ButtonOf(event->button, &button)) return;
  const POINT pt = RootPoint(event->x_root, event->y_root);
  // Double clicks are the window manager's to find, from the timing of the
  // presses on its clock; GDK's own double-press events add nothing.
  if (event->type == GDK_BUTTON_PRESS) platform::InjectMouseDown(pt, button);
  if (event->type == GDK_BUTTON_RELEASE) platform::InjectMouseUp(pt, button);
}

gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer) {
  if (!OwnEvent(widget, reinterpret_cast<GdkEvent*>(event))) return FALSE;
  platform::InjectMouseMove(RootPoint(event->x_root, event->y_root));
  return TRUE;
}

gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer) {
  if (!OwnEvent(widget, reinterpret_cast<GdkEvent*>(event))) return FALSE;
  InjectButton(event);
  if (Presenter* p = Current()) {
    if (event->type == GDK_BUTTON_PRESS) p->PressedIn(p->MirrorOf(widget));
    if (event->type == GDK_BUTTON_RELEASE) p->Released();
  }
  return TRUE;
}

// WebKit gives a key that the page left unhandled back to the window as the
// same event once more, after the page had its say (often after the key's
// release); the window manager has seen it already.
bool SeenBefore(const GdkEventKey* event) {
  struct Seen {
    GdkEventType type;
    guint32 time;
    guint16 code;
  };
  static std::array<Seen, 8> recent{};
  static std::size_t next = 0;
  for (const Seen& s : recent)
    if (s.type == event->type && s.time == event->time && s.code == event->hardware_keycode) return true;
  recent[next] = Seen{event->type, event->time, event->hardware_keycode};
  next = (next + 1) % recent.size();
  return false;
}

gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer) {
  const bool down = event->type == GDK_KEY_PRESS;
  const int vk = VirtualKeyOf(event);
  Presenter* p = Current();
  if (p) p->NoteEvent(reinterpret_cast<const GdkEvent*>(event));
  if (NativeChild* native = p ? p->NativeHolding(gtk_window_get_focus(GTK_WINDOW(widget))) : nullptr) {
    // The window manager's pre-translation chain sees the key first; the
    // widget gets it only when no handler took it.
    if (SeenBefore(event)) return FALSE;
    if (vk && platform::OfferKeyToPreTranslation(native->child, vk, down)) return TRUE;
    return FALSE;
  }
  if (vk) {
    if (down)
      platform::InjectKeyDown(vk);
    else
      platform::InjectKeyUp(vk);
  }
  return TRUE;
}

gboolean OnDelete(GtkWidget* widget, GdkEvent*, gpointer) {
  // Closing from the desktop is the window's own decision.
  if (Presenter* p = Current())
    if (TopLevelWindow* mirror = p->MirrorOf(widget)) PostMessageW(mirror->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  return TRUE;
}

// Pointer input on an embedded widget reaches the window manager too (its
// child window is activated and tracked as on any window) and the widget.
gboolean OnNativeMotion(GtkWidget*, GdkEventMotion* event, gpointer) {
  platform::InjectMouseMove(RootPoint(event->x_root, event->y_root));
  return FALSE;
}

gboolean OnNativeButton(GtkWidget*, GdkEventButton* event, gpointer) {
  InjectButton(event);
  return FALSE;
}

gboolean OnNativeFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
  if (Presenter* p = Current()) p->NativeFocused(*static_cast<NativeChild*>(data));
  return FALSE;
}

}  // namespace

void ConnectWindowInput(TopLevelWindow& window) {
  GtkWidget* w = GTK_WIDGET(window.window());
  g_signal_connect(w, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
  g_signal_connect(w, "button-press-event", G_CALLBACK(OnButton), nullptr);
  g_signal_connect(w, "button-release-event", G_CALLBACK(OnButton), nullptr);
  g_signal_connect(w, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(w, "key-release-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(w, "delete-event", G_CALLBACK(OnDelete), nullptr);
}

void ConnectNativeInput(NativeChild& native) {
  gtk_widget_add_events(
      native.widget, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(native.widget, "motion-notify-event", G_CALLBACK(OnNativeMotion), &native);
  g_signal_connect(native.widget, "button-press-event", G_CALLBACK(OnNativeButton), &native);
  g_signal_connect(native.widget, "button-release-event", G_CALLBACK(OnNativeButton), &native);
  g_signal_connect(native.widget, "focus-in-event", G_CALLBACK(OnNativeFocusIn), &native);
}

}  // namespace kavro::gtk::detail
