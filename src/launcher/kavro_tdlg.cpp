/*
 * Builds the launcher's background window on the translucent-dialog base. The constructor sets the
 * base's flags, CreateCompanion makes the control dialog CKavroDlg with this window as parent, and
 * PreTranslateMessage routes two kinds of messages to that dialog: the game-closed message brings
 * the launcher back, and a left press inside the minimise button's rectangle minimises it.
 */
#include "launcher/kavro_tdlg.h"

#include "game/game_dlg.h"
#include "launcher/kavro_dlg.h"
#include "launcher/launcher_layout.h"
#include "launcher/timing_trace.h"

using namespace kavro::launcher;

IMPLEMENT_DYNAMIC(CKavroTDlg, CTranslucentDialog)

BEGIN_MESSAGE_MAP(CKavroTDlg, CTranslucentDialog)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

CKavroTDlg::CKavroTDlg(CWnd* pParent) : CTranslucentDialog(kBackgroundTemplateId, pParent) {
  m_bDragOnClick = true;
  m_bCenterOnWorkArea = false;
  m_bMaximizedMode = false;
}

// Only the pointer is cleared here; the dialog is not deleted by this destructor.
CKavroTDlg::~CKavroTDlg() { m_pControlDlg = nullptr; }

CStandardDialog* CKavroTDlg::CreateCompanion() {
  m_pControlDlg = new CKavroDlg(this);
  return m_pControlDlg;
}

void CKavroTDlg::OnInitLayer() {}

void CKavroTDlg::OnSize(UINT nType, int cx, int cy) {
  CTranslucentDialog::OnSize(nType, cx, cy);
  // A function-level static, shared by every instance: only the first non-empty size in the whole
  // process is traced.
  static bool composed = false;
  if (!composed && cx != 0 && cy != 0) {
    composed = true;
    TraceTiming("composed");
  }
}

void CKavroTDlg::OnPaint() { CPaintDC dc(this); }

BOOL CKavroTDlg::PreTranslateMessage(MSG* pMsg) {
  // Both parameters must equal kGameClosedParam; a message with any other parameters goes on to
  // the base unchanged.
  if (pMsg->message == WM_GAME_CLOSED && pMsg->wParam == kGameClosedParam &&
      pMsg->lParam == static_cast<LPARAM>(kGameClosedParam)) {
    if (m_pControlDlg) m_pControlDlg->ReturnToLauncher();
    return FALSE;  // the window itself does nothing with it
  }

  if (pMsg->message == WM_LBUTTONDOWN && m_pControlDlg && pMsg->hwnd == m_hWnd) {
    // The minimise button's whole rectangle reacts, its see-through pixels
    // included, whose presses fall through to this window. Bounds inclusive.
    const int x = static_cast<SHORT>(LOWORD(pMsg->lParam));
    // The halves of lParam are signed 16-bit client coordinates, compared with the control
    // dialog's client rectangle.
    const int y = static_cast<SHORT>(HIWORD(pMsg->lParam));
    if (const RECT* r = m_pControlDlg->m_pMinimizeRect;
        r && r->left <= x && x <= r->right && r->top <= y && y <= r->bottom) {
      m_pControlDlg->MinimizeLauncher();
    }
  }

  return CTranslucentDialog::PreTranslateMessage(pMsg);
}
