// Device contexts of windows: drawing into the window manager's pixels.
//
// Every window, child windows included, owns a buffer the size of its window
// rectangle (platform::WindowPixels). A window's contexts draw into its own
// buffer only: GetWindowDC has its origin at the window's top-left and covers
// the non-client area, GetDC and BeginPaint have their origin at the client
// area's offset in the buffer and are clipped to the client area. A parent's
// drawing therefore never touches a child's pixels; what the screen shows is
// each top-level window's buffer with its visible children's composed over it,
// bottom-most child first, each clipped to its parent's client area (the
// behaviour of WS_CLIPCHILDREN, for every window). A window that never painted
// is transparent black. The pixels of a window given by UpdateLayeredWindow
// belong to that call: the window's own contexts draw nothing there.
//
// Every drawing call through one of these contexts reports the rectangle it
// changed (window coordinates) with platform::NotifyPixelsChanged, so that the
// presenter repaints. A context whose window is destroyed stays a valid handle
// that draws nothing until it is released.
#pragma once

#include "platform/gdi/gdi_types.h"

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // the handler must erase: WM_ERASEBKGND left it undone
  RECT rcPaint{};       // client coordinates
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32]{};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// GetDCEx flags.
inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_PARENTCLIP = 0x00000020;
inline constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
inline constexpr DWORD DCX_INTERSECTRGN = 0x00000080;

// A context over the client area; null window: a context compatible with the
// screen, whose drawing goes nowhere (a reference for compatible bitmaps).
HDC GetDC(HWND hwnd);
// A context over the whole window, non-client area included.
HDC GetWindowDC(HWND hwnd);
// GetDC or, with DCX_WINDOW, GetWindowDC; with DCX_INTERSECTRGN or
// DCX_EXCLUDERGN the drawing is further limited by `clip` (screen coordinates,
// as WM_NCPAINT hands it over; the value 1 means the whole window).
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
// 1 when the context was one of `hwnd`'s (and is now gone), 0 otherwise.
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);

// Takes the window's pending update: erases through WM_ERASEBKGND when the
// background needs it and returns a client context clipped to the update
// rectangle. Null for a bad window or a null `paint`.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

namespace kavro::gdi {

// Gives the window manager real contexts for default painting (WM_PAINT
// without a handler, the built-in controls and owner-draw WM_DRAWITEM) and a
// brush fill for default erasing. Idempotent; the framework calls it before
// each window it creates, and every window context call makes sure of it.
void InstallWindowPaintHooks();

}  // namespace kavro::gdi
