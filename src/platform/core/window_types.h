// Records and callback types of the window interface: messages, window
// classes, creation parameters, positions, placements, owner drawing and mouse
// tracking. Layouts follow the public platform documentation.
#pragma once

#include "platform/core/types.h"

#define CALLBACK
#define WINAPI

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// pt has no initializer, so a MSG declared without braces leaves it indeterminate. Writing MSG m{}
// zeroes it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASSEXW {
  // cbSize defaults to the structure's own size, so a WNDCLASSEXW built field by field already
  // carries the expected size.
  UINT cbSize = sizeof(WNDCLASSEXW);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

// The size and position fields run cy, cx, y, x, the reverse of the usual order.
// Brace-initialising by position must follow this order, or width and height swap with y and x.
struct CREATESTRUCTW {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCWSTR lpszName = nullptr;
  LPCWSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;
using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = CREATESTRUCTW*;

struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};
using LPWINDOWPOS = WINDOWPOS*;

// rgrc[0]: on entry the proposed window rectangle, on return the client
// rectangle, both in the parent's client coordinates (screen for top-level).
struct NCCALCSIZE_PARAMS {
  // rgrc[0] holds the proposed window rectangle on entry and the client rectangle on return.
  RECT rgrc[3];
  WINDOWPOS* lppos = nullptr;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// The size members (ptMaxSize and the track sizes) hold a width in x and a height in y, not a
// point.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
// 44 bytes = three UINTs (12) + two POINTs (16) + one RECT (16). This holds only when LONG is 4
// bytes and no padding is added. Compilation fails if the layout drifts.
static_assert(sizeof(WINDOWPLACEMENT) == 44);
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct TRACKMOUSEEVENT {
  // cbSize defaults to the structure's size, as in WNDCLASSEXW.
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// The common header at the start of notification records. A receiver reads hwndFrom, idFrom and
// code before knowing the full record.
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
