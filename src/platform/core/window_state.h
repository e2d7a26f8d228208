// Internal: the window manager's records. One Window per handle, the class
// table, the z-order of top-level windows, activation, focus and capture.
// Only the window manager's own files include this.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/pixel_buffer.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace kavro::platform::detail {

struct WindowClass {
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

struct DialogState {
  DLGPROC proc = nullptr;
  LONG_PTR msg_result = 0;
  LONG_PTR user = 0;
  bool ended = false;
  INT_PTR result = 0;
  HFONT font = nullptr;
  HWND saved_focus = nullptr;
  HWND disabled_owner = nullptr;  // a modal dialog's owner, enabled again when it ends
  SIZE base_units{6, 13};
};

struct Window {
  HWND handle = nullptr;
  const WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // WS_CHILD windows only
  HWND owner = nullptr;   // top-level windows only
  UINT_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::u16string text;
  LONG_PTR user_data = 0;
  RECT window{};  // screen coordinates
  RECT client{};  // screen coordinates
  RECT normal{};  // restored window rectangle, screen coordinates
  bool restore_maximized = false;
  bool hidden_with_owner = false;
  std::vector<HWND> children;  // topmost first
  bool destroying = false;
  bool dead = false;
  RECT update{};  // client coordinates
  bool erase = false;
  bool frame_dirty = false;
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD layered_flags = 0;
  bool per_pixel_alpha = false;
  bool native_content = false;  // a native widget covers the client area
  PixelBuffer pixels;
  HFONT font = nullptr;
  HICON icon_big = nullptr;
  HICON icon_small = nullptr;
  HMENU system_menu = nullptr;
  UINT button_state = 0;  // BST_* of the built-in button
  std::unique_ptr<DialogState> dialog;
};

struct State {
  std::map<HWND, std::shared_ptr<Window>> windows;
  std::vector<HWND> top_level;  // topmost first
  std::uintptr_t next_handle = 0x10000;
  std::map<std::u16string, std::unique_ptr<WindowClass>> classes;  // upper-case names
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  POINT cursor{};
  std::vector<WindowObserver*> observers;
  ScreenConfig screen;
  std::function<void(HWND)> creation_hook;
  PaintHooks paint_hooks;
};

State& S();
Window* Find(HWND hwnd);                  // live windows only
std::shared_ptr<Window> Hold(HWND hwnd);  // keeps the record while a message runs

template <class F>
void Notify(F&& f) {
  const auto observers = S().observers;  // an observer may unsubscribe itself
  for (WindowObserver* o : observers) f(*o);
}

// Registers the built-in classes (dialog, STATIC, BUTTON) once.
void EnsureBuiltinClasses();
std::u16string UpperName(std::u16string_view name);

// Geometry helpers shared by the window manager's files.
inline bool PtIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }
inline RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Frame thickness on each side that the style gives a window (caption included).
RECT FrameInsets(DWORD style, DWORD ex_style);
// The origin of the coordinates a window's position is given in: the parent's
// client origin for a child, the screen origin otherwise.
POINT PositionOrigin(const Window& w);

// The full move or resize: WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, the children
// carried along, WM_WINDOWPOSCHANGED. x, y are in PositionOrigin coordinates.
BOOL SetWindowPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
void RaiseTopLevel(HWND hwnd);
void RemoveFromZOrder(Window& w);

// Activation after the active window goes away or hides.
void ActivateNextWindow(HWND leaving);
void ForgetWindowInFocusState(HWND hwnd);

// Queue internals used by input, loops and destruction.
void KillWindowTimers(HWND hwnd);
void ForgetWindowInQueue(HWND hwnd);
void ForgetWindowInInput(HWND hwnd);
void ResetQueue();
void ResetInput();

// Input: converts a raw input event into the message for its target; false
// when the event reaches no window.
struct InputEvent {
  enum class Kind { kMove, kDown, kUp, kKeyDown, kKeyUp } kind = Kind::kMove;
  POINT pt{};
  MouseButton button = MouseButton::kLeft;
  int vk = 0;
};
bool ConvertInput(const InputEvent& event, std::uint64_t now, MSG* out);
// The earliest hover notification due, or UINT64_MAX.
std::uint64_t NextHoverDue();
// Posts WM_MOUSEHOVER when due; true when it posted.
bool FireDueHover(std::uint64_t now);
void QueueInput(const InputEvent& event);
void PostAtFront(const MSG& msg);

// Hit testing for input: the window under a screen point and its hit-test code.
struct HitResult {
  HWND hwnd = nullptr;
  LRESULT code = HTNOWHERE;
  bool blocked = false;  // a disabled top-level window swallows the input
};
HitResult HitTestScreen(POINT pt);

// Default processing pieces.
LRESULT DefaultHitTest(const Window& w, POINT screen);
void RunMoveSizeLoop(HWND hwnd, UINT command, POINT start);
void TrackCaptionBox(HWND hwnd, LRESULT code);
void ShowSystemMenu(HWND hwnd, POINT at);
void FillMinMaxInfo(const Window& w, MINMAXINFO* info);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Loops: the innermost loop's handling of a message taken from the queue.
using MessageHandler = std::function<void(MSG&)>;
void PushLoopHandler(MessageHandler handler);
void PopLoopHandler();
void HandleWithInnermostLoop(MSG& msg);
// Takes the next message without waiting (with the same priorities as
// GetMessageW); false when there is none.
bool TakeMessage(MSG* msg, HWND filter, UINT min, UINT max, bool remove);
// Waits for an event through the event source; false: nothing can come.
bool WaitForNextEvent();
void ResetDialogs();
void ResetMenus();
void ResetCommonControls();

}  // namespace kavro::platform::detail
