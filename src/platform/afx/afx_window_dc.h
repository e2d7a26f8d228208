// Device contexts of a window as framework objects: each takes its context
// when constructed and gives it back when destroyed.
#pragma once

#include "platform/afx/afx_gdi.h"
#include "platform/gdi/layered_window.h"
#include "platform/gdi/window_dc.h"

class CWnd;

// The client area (GetDC); a null window gives a screen-compatible context.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// The whole window, non-client area included (GetWindowDC).
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// Painting in WM_PAINT: BeginPaint when constructed, EndPaint when destroyed.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd = nullptr;
};
