/*
 * Shows a PNG with per-pixel alpha as a layered window and keeps a colour-keyed CStandardDialog
 * companion over it. OnCreate places and sizes the window, creates the companion and drops the
 * caption. OnInitDialog runs the OnInitLayer hook and composes the first layer. After that, OnSize
 * recomposes through UpdateLayer and OnMove carries the companion. WM_SET_MAXIMIZED_MODE only
 * flips m_bMaximizedMode, which later calls read.
 */
#include "skin/translucent_dialog.h"

#include <cstring>

#include "platform/gdi/layered_window.h"
#include "platform/gdi/window_dc.h"
#include "skin/skin_images.h"

namespace {

// In maximised mode the picture overflows the window by this much on every
// side, cutting off its soft outer margin.
constexpr int kMaximizedOverflow = 12;

// A constant alpha of 255 together with AC_SRC_ALPHA leaves each pixel's own alpha as the only
// transparency.
constexpr BLENDFUNCTION kLayerBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

}  // namespace

IMPLEMENT_DYNAMIC(CTranslucentDialog, CDialog)

BEGIN_MESSAGE_MAP(CTranslucentDialog, CDialog)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_SYSCOMMAND()
ON_WM_GETMINMAXINFO()
ON_MESSAGE(WM_SET_MAXIMIZED_MODE, &CTranslucentDialog::OnSetMaximizedMode)
END_MESSAGE_MAP()

// The blend is set here as well as in OnInitDialog: the first composition
// happens during creation, before OnInitDialog runs.
CTranslucentDialog::CTranslucentDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT nImageId, LPCWSTR lpszImageType)
    : CDialog(nIDTemplate, pParentWnd), m_pImage(LoadImageResource(nImageId, lpszImageType)), m_blend(kLayerBlend) {}

CTranslucentDialog::~CTranslucentDialog() {
  // Both the companion object and the image are owned here, and either pointer may be null.
  delete m_pCompanion;
  m_pCompanion = nullptr;
  delete m_pImage;
  m_pImage = nullptr;
}

CStandardDialog* CTranslucentDialog::CompanionWindow() const {
  return (m_pCompanion && m_pCompanion->GetSafeHwnd()) ? m_pCompanion : nullptr;
}

int CTranslucentDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  CRect client;
  GetClientRect(&client);

  int x = lpCreateStruct->x;
  int y = lpCreateStruct->y;
  if (m_bCenterOnWorkArea) {
    // The caption is still there: the window is the client area and its frame.
    CRect window = client;
    ::AdjustWindowRect(&window, GetStyle(), FALSE);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The window size comes from the client area while the caption still exists. For example, a
    // work area 1920 wide starting at 0 and a window 800 wide give x = 560.
    x = work.left + ((work.right - work.left) - window.Width()) / 2;
    y = work.top + ((work.bottom - work.top) - window.Height()) / 2;
  }

  const int imageWidth = m_pImage ? static_cast<int>(m_pImage->GetWidth()) : 0;
  const int imageHeight = m_pImage ? static_cast<int>(m_pImage->GetHeight()) : 0;

  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;

  m_pCompanion = CreateCompanion();
  if (m_pCompanion && m_pCompanion->Create(m_pCompanion->m_nIDTemplate, m_pCompanion->m_pParentWnd))
    m_pCompanion->ShowWindow(SW_SHOW);

  ModifyStyle(WS_CAPTION, WS_POPUP);

  // A companion whose window could not be made leaves the picture's size.
  CSize size(imageWidth, imageHeight);
  if (CStandardDialog* companion = CompanionWindow()) {
    CRect companionRect;
    companion->GetWindowRect(&companionRect);
    size = companionRect.Size();
  }
  // When the position or size changes, MoveWindow's move and size messages run OnMove and OnSize,
  // which place the companion and compose the layer.
  MoveWindow(x, y, size.cx, size.cy, TRUE);
  return 0;
}

BOOL CTranslucentDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(0, WS_MINIMIZEBOX);
  ModifyStyle(0, WS_MAXIMIZEBOX);
  m_blend = kLayerBlend;
  OnInitLayer();
  UpdateLayer();
  return TRUE;
}

// Nothing is erased: the window's pixels come only from UpdateLayer.
BOOL CTranslucentDialog::OnEraseBkgnd(CDC*) { return TRUE; }

void CTranslucentDialog::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  CStandardDialog* companion = CompanionWindow();
  if (!companion || m_bMaximizedMode) return;
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  // The companion covers exactly the client area in screen coordinates and is shown again on every
  // move; in maximised mode it stays where it is.
  companion->MoveWindow(&client, TRUE);
  companion->ShowWindow(SW_SHOW);
}

void CTranslucentDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // A minimised window reports 0 x 0, and no layer is composed for it.
  if (cx != 0 || cy != 0) UpdateLayer();
}

void CTranslucentDialog::OnLButtonDown(UINT nFlags, CPoint point) {
  // SC_MOVE + HTCAPTION starts the system move loop as if the caption were dragged.
  if (m_bDragOnClick) SendMessage(WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
  CDialog::OnLButtonDown(nFlags, point);
}

void CTranslucentDialog::OnSysCommand(UINT nID, LPARAM lParam) {
  CStandardDialog* companion = CompanionWindow();
  if (m_bMaximizedMode && companion) {
    if (nID == SC_MINIMIZE) companion->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The message is posted, so the companion acts after this command; restoring this window
    // maximises the companion.
    if (nID == SC_RESTORE) companion->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CTranslucentDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  ApplySkinSizeLimits(lpMMI);
  CDialog::OnGetMinMaxInfo(lpMMI);
}

LRESULT CTranslucentDialog::OnSetMaximizedMode(WPARAM wParam, LPARAM) {
  // Only the flag changes; the enlarged picture appears at the next UpdateLayer.
  m_bMaximizedMode = wParam != 0;
  return 0;
}

void CTranslucentDialog::UpdateLayer() {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();

  if (!(GetExStyle() & WS_EX_LAYERED)) ModifyStyleEx(0, WS_EX_LAYERED);

  HDC windowDC = ::GetDC(m_hWnd);
  HDC memoryDC = ::CreateCompatibleDC(windowDC);
  CRect window;
  GetWindowRect(&window);
  POINT destination = window.TopLeft();

  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = h;  // positive: bottom-up rows
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  // For example, a client area of 400 x 300 gives 480000 bytes of 32-bit pixels.
  bmi.bmiHeader.biSizeImage = static_cast<DWORD>(4u * static_cast<unsigned>(w) * static_cast<unsigned>(h));
  void* bits = nullptr;
  HBITMAP dib = (w > 0 && h > 0) ? ::CreateDIBSection(memoryDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;

  if (dib && bits) {
    // Because the bits are cleared to zero, every pixel the picture leaves uncovered is fully
    // transparent.
    std::memset(bits, 0, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    HGDIOBJ previous = ::SelectObject(memoryDC, dib);
    {
      Gdiplus::Graphics graphics(memoryDC);
      graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
      if (m_pImage) {
        if (m_bMaximizedMode) {
          // The picture is drawn 24 pixels larger and shifted by 12. For an 800 x 600 client it
          // spans 824 x 624 from (-12, -12), so its outer 12 pixels fall outside the layer.
          graphics.DrawImage(m_pImage, -kMaximizedOverflow, -kMaximizedOverflow, w + 2 * kMaximizedOverflow,
                             h + 2 * kMaximizedOverflow);
        } else {
          graphics.DrawImage(m_pImage, 0, 0, w, h);
        }
      }
      SIZE size{w, h};
      POINT source{0, 0};
      ::UpdateLayeredWindow(m_hWnd, windowDC, &destination, &size, memoryDC, &source, 0, &m_blend, ULW_ALPHA);
    }
    ::SelectObject(memoryDC, previous);
  }
  if (dib) ::DeleteObject(dib);
  if (memoryDC) ::DeleteDC(memoryDC);
  if (windowDC) ::ReleaseDC(m_hWnd, windowDC);
}
