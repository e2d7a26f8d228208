// The window manager's own controls, beyond the window interface: the screen,
// the clock and the event source the message loop waits on, input injection,
// the framework's hooks, observers for the presenter, and window pixels.
//
// One message loop design serves the headless tests and the real display:
//
//   GetMessageW ──► queue: posted messages and input, in arrival order
//                 ► WM_QUIT once the queue is empty after PostQuitMessage
//                 ► WM_PAINT for windows with an update region
//                 ► WM_TIMER for timers due on the clock
//                 ► otherwise EventSource::WaitForEvent, then look again
//
// Every loop (the application's, each modal dialog, message box, menu, the
// move and size loops) pumps this one queue through GetMessageW, so timers,
// posted messages and input interleave in order whatever loop is innermost.
// Headless, the event source is the virtual clock: it never advances on its
// own, and when a loop would wait it asks the idle handler that a test
// installed; without one (or when it answers false) GetMessageW returns -1
// and the loop ends instead of hanging. With a display, the presenter installs
// an event source that runs one GLib main-context iteration, whose GTK event
// callbacks inject input here, and whose clock is the monotonic time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/pixel_buffer.h"
#include "platform/core/window.h"

namespace kavro::platform {

// ---- Screen ---------------------------------------------------------------

struct ScreenConfig {
  int width = 1920;
  int height = 1080;
  RECT work_area{0, 0, 1920, 1040};
};
void SetScreen(const ScreenConfig& screen);  // the presenter sets the real one
const ScreenConfig& Screen();

// ---- Clock and event source -------------------------------------------------

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Milliseconds on the clock that timers, message times and hover run on.
  virtual std::uint64_t NowMs() = 0;
  // Waits until something may have arrived: input injected, a message posted,
  // or the clock reaching `next_due_ms` (the earliest timer or hover, or
  // UINT64_MAX for none). False: nothing can ever arrive; the waiting loop
  // gets -1 from GetMessageW.
  virtual bool WaitForEvent(std::uint64_t next_due_ms) = 0;
};

// Null restores the headless virtual clock (which keeps its time).
void SetEventSource(EventSource* source);

// Headless: called when a loop has nothing to do. It may inject input, post
// messages or advance the clock; false means nothing more will happen.
using IdleHandler = std::function<bool()>;
IdleHandler SetIdleHandler(IdleHandler handler);

// Work for when the thread has caught up: run each time a loop is about to
// wait for the next event (the framework lets its temporary wrappers go then).
void SetIdleWork(std::function<void()> work);

// Virtual clock: moves time forward by `ms`, firing due timers and hover
// notifications at their due times and dispatching everything queued, in
// order. AdvanceClock(0) just pumps what is queued.
void AdvanceClock(std::uint32_t ms);
std::uint64_t ClockMs();
// Dispatches everything that is queued now, through the innermost loop's
// handling (so the pre-translation chain and dialog keys apply).
void PumpMessages();

// Runs a modal loop on the queue until `ended` is true (checked before each
// message). Returns 0 when ended, 1 on WM_QUIT (which is posted again for the
// outer loop), -1 when nothing can come any more. Each message goes to the
// framework's filter (its pre-translation chain, which handles dialog keys
// itself) when one is installed, otherwise to IsDialogMessageW for `dialog`;
// if neither takes it, TranslateMessage and DispatchMessageW.
int RunModalLoop(const std::function<bool()>& ended, HWND dialog = nullptr);

// The framework's pre-translation: true means the message was handled.
using MessageFilter = std::function<bool(MSG&)>;
MessageFilter SetMessageFilter(MessageFilter filter);

// ---- Input ------------------------------------------------------------------
// The one path of pointer and keyboard input, headless and real. Events are
// queued in order and turned into messages when a loop takes them: the window
// under the point (z-order, visibility, enabled state, layered see-through
// pixels, HTTRANSPARENT), or the capture window, gets client or non-client
// messages; keys go to the focus window. Headless tests call PumpMessages or
// AdvanceClock to have them handled.

enum class MouseButton { kLeft, kRight };
void InjectMouseMove(POINT screen);
void InjectMouseDown(POINT screen, MouseButton button = MouseButton::kLeft);
void InjectMouseUp(POINT screen, MouseButton button = MouseButton::kLeft);
// Press, release, press, release at one point: the second press is a double
// click where the target accepts one.
void InjectDoubleClick(POINT screen);
void InjectClick(POINT screen);
void InjectKeyDown(int vk);
void InjectKeyUp(int vk);
void InjectKey(int vk);  // down, then up
// A key typed into a native child widget (the browser view), which must know
// at once whether to take it: the key state changes as for injected keys, and
// the key message for `focus` goes straight to the framework's pre-translation
// chain. True: a handler took it and the widget must not see it. Without the
// framework's filter nothing takes it.
bool OfferKeyToPreTranslation(HWND focus, int vk, bool down);

// ---- Framework hooks ----------------------------------------------------------

// Called once with the next window created, after its record exists and
// before WM_NCCREATE; the framework binds its window objects here.
void HookNextWindowCreation(std::function<void(HWND)> hook);

// Painting: the drawing layer provides device contexts for WM_PAINT handling
// in default processing and in the built-in controls. Without hooks the update
// region is simply validated and owner-draw requests carry a null context.
struct PaintHooks {
  std::function<HDC(HWND)> begin;      // validates and returns a client context
  std::function<void(HWND, HDC)> end;  // releases it
  // Fills a rectangle of a context with a brush: default WM_ERASEBKGND
  // processing erases with the class brush, and a dialog's with the brush
  // its WM_CTLCOLORDLG answer names.
  std::function<void(HDC, const RECT&, HBRUSH)> fill;
};
void SetPaintHooks(PaintHooks hooks);
// Whether all three hooks are in place (the drawing layer installs them once
// per window-manager lifetime, never while one of them runs).
bool HasPaintHooks();

struct PendingPaint {
  RECT update{};       // client coordinates; empty when nothing is invalid
  bool erase = false;  // the background needs erasing
};
// Takes and clears the window's update state (what BeginPaint does).
PendingPaint TakePendingPaint(HWND hwnd);

// ---- Observers (the presenter) -------------------------------------------------

class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void OnWindowCreated(HWND) {}
  virtual void OnWindowDestroyed(HWND) {}
  virtual void OnWindowRectChanged(HWND, const RECT& /*window_rect*/) {}
  virtual void OnWindowShown(HWND, bool /*visible*/) {}
  virtual void OnZOrderChanged() {}
  virtual void OnPixelsChanged(HWND, const RECT& /*window coordinates*/) {}
  virtual void OnLayeredChanged(HWND) {}
  virtual void OnTextChanged(HWND) {}
};
void AddWindowObserver(WindowObserver* observer);
void RemoveWindowObserver(WindowObserver* observer);

// Top-level windows, topmost first.
std::vector<HWND> TopLevelWindowsInZOrder();

// ---- Pixels -------------------------------------------------------------------

// The window's pixels, window-rectangle sized (resized, and cleared, with the
// window). Null for a bad handle.
PixelBuffer* WindowPixels(HWND hwnd);
// The drawing layer calls this after changing a window's pixels.
void NotifyPixelsChanged(HWND hwnd, const RECT& changed);
// A layered window whose pixels carry their own alpha (UpdateLayeredWindow
// with ULW_ALPHA): alpha-0 pixels are see-through for input.
void SetPerPixelAlpha(HWND hwnd, bool per_pixel);
bool HasPerPixelAlpha(HWND hwnd);
// A native widget (the browser view) covers the window's client area on the
// screen: there the screen shows the widget, whatever the window's own pixels
// and those beneath, so a layered top-level window is not see-through at those
// points. The presenter marks the windows it embeds a widget over.
void SetNativeContent(HWND hwnd, bool native);
bool HasNativeContent(HWND hwnd);

// ---- Tests ----------------------------------------------------------------------

// Destroys every window and forgets queue, timers, capture, focus, hooks,
// observers and the registered common controls; the clock goes back to 0 and
// the screen to its default.
void ResetWindowManager();

}  // namespace kavro::platform
