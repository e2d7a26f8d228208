/*
 * CDialog builds a dialog from a template found by id, either modally with DoModal or modelessly
 * with Create. Both call HookCreation before the system call and clear the next-window-creation
 * hook after it, whether or not creation succeeded. AfxDlgProc passes WM_INITDIALOG to
 * OnInitDialog, which loads control values through UpdateData(FALSE). OnOK saves them back through
 * UpdateData(TRUE) before ending the dialog with IDOK.
 */
#include "platform/afx/dialog.h"

#include "platform/afx/win_app.h"
#include "platform/core/window_manager.h"
#include "platform/res/templates.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // Every other message returns FALSE, which leaves it to the system's default dialog handling.
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
  // TRUE lets the system give focus to the default control. It is also returned when no CDialog is
  // registered for the window.
  return dialog ? dialog->OnInitDialog() : TRUE;
}

HWND CDialog::OwnerForModal() const {
  // The owner is the parent's top-level window, not the parent itself.
  if (m_pParentWnd) return GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT);
  // Without a parent a dialog is owned by the main window, unless it is the main window.
  CWnd* main = AfxGetMainWnd();
  return (main && main != this) ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal() {
  // A dialog that already has a window gets -1, as does one whose template is missing.
  if (m_hWnd) return -1;
  const auto tmpl = kavro::res::FindDialogTemplate(m_nIDTemplate);
  if (!tmpl) return -1;
  HookCreation();
  const INT_PTR result =
      DialogBoxIndirectParamW(nullptr, &*tmpl, OwnerForModal(), &AfxDlgProc, reinterpret_cast<LPARAM>(this));
  kavro::platform::HookNextWindowCreation(nullptr);
  return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  if (m_hWnd) return FALSE;
  m_nIDTemplate = nIDTemplate;
  // A null parent keeps the one given to the constructor.
  if (pParentWnd) m_pParentWnd = pParentWnd;
  const auto tmpl = kavro::res::FindDialogTemplate(nIDTemplate);
  if (!tmpl) return FALSE;
  HookCreation();
  HWND hwnd = CreateDialogIndirectParamW(nullptr, &*tmpl, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &AfxDlgProc,
                                         reinterpret_cast<LPARAM>(this));
  kavro::platform::HookNextWindowCreation(nullptr);
  return hwnd ? TRUE : FALSE;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // The dialog stays open when saving or validation fails.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
  const bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
  if (!key && !mouse) return FALSE;
  // Only keyboard and mouse messages for this dialog or one of its descendants go to
  // IsDialogMessageW, which handles the dialog's keyboard navigation.
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessageW(m_hWnd, pMsg);
}
