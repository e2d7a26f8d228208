/*
 * Makes a dialog see-through by colour keying: OnInitDialog creates a brush in m_crKey and sets
 * that colour as the layered key, OnCtlColor fills the dialog background with the brush, and
 * OnPaint only begins and ends painting. Presses on the client area go to the parent, and OK and
 * Cancel close the parent first. When m_nSizingMode allows, OnNcHitTest reports edge and corner
 * zones, which OnNcLButtonDown turns into system sizing commands.
 */
#include "skin/standard_dialog.h"

#include "skin/skin_colors.h"

namespace {

constexpr int kCornerZone = 8;
constexpr int kEdgeZone = 3;
constexpr POINT kMinTrackSize{200, 100};

}  // namespace

IMPLEMENT_DYNAMIC(CStandardDialog, CDialog)

BEGIN_MESSAGE_MAP(CStandardDialog, CDialog)
ON_WM_CTLCOLOR()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

void ApplySkinSizeLimits(MINMAXINFO* info) {
  info->ptMaxSize.x = GetSystemMetrics(SM_CXMAXIMIZED) - 2 * GetSystemMetrics(SM_CXFRAME);
  info->ptMaxSize.y = GetSystemMetrics(SM_CYMAXIMIZED) - 2 * GetSystemMetrics(SM_CYFRAME);
  info->ptMinTrackSize = kMinTrackSize;
}

// Corners are tested first and reach further than edges. A point 5 pixels from the left and 6 from
// the top gives HTTOPLEFT. One 2 from the left and 50 from the top gives HTLEFT. One 5 from the
// left and 50 from the top falls between the zones and gives HTNOWHERE.
LRESULT SizingZoneHitTest(const RECT& w, POINT p) {
  const bool nearLeft = p.x <= w.left + kCornerZone, nearRight = p.x >= w.right - kCornerZone;
  const bool nearTop = p.y <= w.top + kCornerZone, nearBottom = p.y >= w.bottom - kCornerZone;
  if (nearLeft && nearTop) return HTTOPLEFT;
  if (nearRight && nearTop) return HTTOPRIGHT;
  if (nearLeft && nearBottom) return HTBOTTOMLEFT;
  if (nearRight && nearBottom) return HTBOTTOMRIGHT;
  if (p.x <= w.left + kEdgeZone) return HTLEFT;
  if (p.x >= w.right - kEdgeZone) return HTRIGHT;
  if (p.y <= w.top + kEdgeZone) return HTTOP;
  if (p.y >= w.bottom - kEdgeZone) return HTBOTTOM;
  return HTNOWHERE;
}

CStandardDialog::CStandardDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_crKey(kavro::skin::kKeyColor) {}

CStandardDialog::~CStandardDialog() { m_brBack.DeleteObject(); }

BOOL CStandardDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_brBack.CreateSolidBrush(m_crKey);
  // Pixels in m_crKey become transparent, and OnCtlColor paints the background in that same
  // colour, so only the controls remain visible; changing m_crKey after this point has no effect.
  ModifyStyleEx(0, WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(m_hWnd, m_crKey, 0, LWA_COLORKEY);
  return TRUE;
}

void CStandardDialog::OnOK() {
  // SendMessage closes the parent synchronously, before this dialog ends.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
  CDialog::OnOK();
}

void CStandardDialog::OnCancel() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
  CDialog::OnCancel();
}

HBRUSH CStandardDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_DLG) return static_cast<HBRUSH>(m_brBack);
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CStandardDialog::OnPaint() {
  // Beginning to paint erases the background in the key colour; there is
  // nothing else to draw, the controls paint themselves.
  CPaintDC dc(this);
}

void CStandardDialog::OnLButtonDown(UINT nFlags, CPoint point) {
  // The press is forwarded in this dialog's client coordinates with the same key flags; a
  // CTranslucentDialog parent starts its own drag from it.
  if (m_bDragParent && !IsZoomed() && m_pParentWnd && m_pParentWnd->GetSafeHwnd())
    m_pParentWnd->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
  CDialog::OnLButtonDown(nFlags, point);
}

// The default mode 1 leaves the zones off, and so does a zoomed window.
bool CStandardDialog::SizingZonesOff() const { return (m_nSizingMode >= 1 && m_nSizingMode <= 4) || IsZoomed(); }

LRESULT CStandardDialog::OnNcHitTest(CPoint point) {
  const LRESULT standard = CDialog::OnNcHitTest(point);
  if (SizingZonesOff()) return standard;
  RECT window;
  GetWindowRect(&window);
  const LRESULT zone = SizingZoneHitTest(window, point);
  return zone == HTNOWHERE ? standard : zone;
}

void CStandardDialog::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (SizingZonesOff()) {
    CDialog::OnNcLButtonDown(nHitTest, point);
    return;
  }
  WPARAM command = 0;
  // Each zone maps to SC_SIZE plus the offset of the matching edge or corner, and sending it
  // starts the system's sizing loop from there; any other hit code is swallowed without calling
  // the base handler.
  switch (static_cast<LRESULT>(nHitTest)) {
    case HTLEFT:
      command = SC_SIZE + 1;
      break;
    case HTRIGHT:
      command = SC_SIZE + 2;
      break;
    case HTTOP:
      command = SC_SIZE + 3;
      break;
    case HTTOPLEFT:
      command = SC_SIZE + 4;
      break;
    case HTTOPRIGHT:
      command = SC_SIZE + 5;
      break;
    case HTBOTTOM:
      command = SC_SIZE + 6;
      break;
    case HTBOTTOMLEFT:
      command = SC_SIZE + 7;
      break;
    case HTBOTTOMRIGHT:
      command = SC_SIZE + 8;
      break;
    default:
      return;  // consumed: a frameless window has nothing else to press
  }
  SendMessage(WM_SYSCOMMAND, command, MAKELPARAM(point.x, point.y));
}

void CStandardDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  ApplySkinSizeLimits(lpMMI);
  CDialog::OnGetMinMaxInfo(lpMMI);
}
