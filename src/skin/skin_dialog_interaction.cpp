// CSkinDialogBase's behaviour: which parts of the window act as caption, the
// caption buttons (hot tracking, actions on release), the system menu behind
// the caption icon, system commands, the notification-area icon and
// full-screen mode.
#include "skin/skin_dialog_base.h"

#include <iterator>

#include "platform/shell/notify_icon.h"

namespace {

// The system's undocumented messages that draw parts of the standard caption;
// answering them keeps the system from painting over the skin.
constexpr UINT kSystemCaptionDrawA = 0x00AE;
constexpr UINT kSystemCaptionDrawB = 0x00AF;

// The top rows of the client area that still act as caption (0 to 27).
constexpr unsigned kClientCaptionRows = 27;

constexpr UINT kTrayIconId = 128;

// The origin of the coordinates that window placements use for `wnd`: a
// top-level window that is not a tool window is placed in workspace
// coordinates, which start at the work area's top-left corner.
POINT PlacementOrigin(const CWnd& wnd) {
  if (wnd.GetExStyle() & WS_EX_TOOLWINDOW) return POINT{0, 0};
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return POINT{work.left, work.top};
}

}  // namespace

LRESULT CSkinDialogBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kSystemCaptionDrawA || message == kSystemCaptionDrawB) return 1;
  const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
  if (message == WM_NCHITTEST) {
    // The system's caption boxes are not drawn, so they never act: a press
    // there is a plain caption press (or a skin button's).
    switch (result) {
      case HTSYSMENU:
      case HTMINBUTTON:
      case HTMAXBUTTON:
      case HTCLOSE:
        return HTCAPTION;
      default:
        break;
    }
  }
  return result;
}

BOOL CSkinDialogBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The system menu opened from the icon reports its choice as a command.
  if (IsRelayedSystemCommand(wParam)) SendMessage(WM_SYSCOMMAND, wParam, lParam);
  return CDialog::OnCommand(wParam, lParam);
}

CPoint CSkinDialogBase::ToWindow(CPoint screen) const {
  CRect window;
  GetWindowRect(&window);
  return CPoint(screen.x - window.left, screen.y - window.top);
}

CaptionButton* CSkinDialogBase::ButtonAt(CPoint at) const {
  for (CaptionButton* button : m_buttons)
    if (CRect(button->rect).PtInRect(at)) return button;
  return nullptr;
}

LRESULT CSkinDialogBase::OnNcHitTest(CPoint point) {
  CPoint client = point;
  ScreenToClient(&client);
  // Points above the client area are negative here and so, unsigned, never
  // in the band.
  if (static_cast<unsigned>(client.y) <= kClientCaptionRows) return HTCAPTION;
  return CDialog::OnNcHitTest(point);
}

void CSkinDialogBase::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  const CPoint at = ToWindow(point);
  if (CRect(m_rcIcon).PtInRect(at)) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (CMenu* menu = GetSystemMenu(FALSE))
      menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
  }
  // A press on a button neither moves the window nor starts a system action;
  // the button acts when the mouse is released over it.
  if (ButtonAt(at)) return;
  CDialog::OnNcLButtonDown(nHitTest, point);
}

void CSkinDialogBase::OnNcMouseMove(UINT nHitTest, CPoint point) {
  {
    CWindowDC dc(this);
    if (CaptionButton* over = ButtonAt(ToWindow(point))) {
      if (m_nHotButton != over->id) {
        DrawButtonsNormal(dc);
        const CRect r(over->rect);
        if (over->hot.GetSafeHandle()) dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &over->hotDC, 0, 0, SRCCOPY);
        m_nHotButton = over->id;
      }
    } else if (m_nHotButton != 0) {
      DrawButtonsNormal(dc);
      m_nHotButton = 0;
    }
  }
  CDialog::OnNcMouseMove(nHitTest, point);
}

void CSkinDialogBase::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  if (CaptionButton* button = ButtonAt(ToWindow(point))) OnCaptionButton(button->id);
  CDialog::OnNcLButtonUp(nHitTest, point);
}

void CSkinDialogBase::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system's move loop takes the release that ends the drag; the caption
  // gets one of its own, at the place the move started.
  if ((nID & 0xFFF0) == SC_MOVE) PostMessage(WM_NCLBUTTONUP, nID, lParam);
  CDialog::OnSysCommand(nID, lParam);
}

void CSkinDialogBase::OnCaptionButton(int id) {
  switch (id) {
    case kCaptionClose:
      SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case kCaptionMaximize:
      ShowWindow(SW_MAXIMIZE);
      break;
    case kCaptionRestore:
      ShowWindow(SW_RESTORE);
      break;
    case kCaptionMinimize:
      SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case kCaptionTray:
      AddTrayIcon();
      ShowWindow(SW_HIDE);
      break;
    default:
      break;
  }
}

void CSkinDialogBase::AddTrayIcon() {
  NOTIFYICONDATAW data{};
  data.hWnd = m_hWnd;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_TRAYICON;
  // Icon 128 of the application, as the caption shows it: loaded once.
  data.hIcon = m_hIcon;
  // At most the field's length less its terminating zero; the rest stays zero.
  ::GetWindowTextW(m_hWnd, data.szTip, static_cast<int>(std::size(data.szTip)));
  // Added again while it is there, the icon stays as it is: one per window.
  ::Shell_NotifyIconW(NIM_ADD, &data);
}

LRESULT CSkinDialogBase::OnTrayIcon(WPARAM wParam, LPARAM lParam) {
  if (wParam != kTrayIconId) return 1;
  if (lParam == WM_LBUTTONUP) ShowWindow(SW_SHOW);
  return 0;
}

void CSkinDialogBase::ToggleFullScreen() {
  if (m_bFullScreen) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
  }
}

void CSkinDialogBase::EnterFullScreen() {
  // Set first: the frame calculation of the move below already uses the
  // full-screen metrics.
  m_bFullScreen = true;
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  GetWindowPlacement(&m_wpSaved);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);

  // The current frame widths, pushed outside a client area that covers the
  // screen.
  CRect target(window.left - client.left, window.top - client.top, window.right - client.right + cx,
               window.bottom - client.bottom + cy);
  const POINT origin = PlacementOrigin(*this);
  target.OffsetRect(-origin.x, -origin.y);

  WINDOWPLACEMENT placement{};
  placement.length = sizeof(WINDOWPLACEMENT);
  placement.flags = 0;
  placement.showCmd = SW_SHOWNORMAL;
  placement.ptMinPosition = POINT{0, 0};
  placement.ptMaxPosition = POINT{0, 0};
  placement.rcNormalPosition = target;
  SetWindowPlacement(&placement);
}

void CSkinDialogBase::LeaveFullScreen() {
  m_bFullScreen = false;
  SetWindowPlacement(&m_wpSaved);
  ShowWindow(SW_SHOWMAXIMIZED);
}
