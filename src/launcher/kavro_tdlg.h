// CKavroTDlg: the launcher's background window. It shows the soft-edged
// background picture as a per-pixel-alpha layer, is the application's main
// window for the whole life of the process, and pairs itself with the
// control dialog CKavroDlg, which lies exactly over it.
#pragma once

#include "skin/translucent_dialog.h"

class CKavroDlg;

class CKavroTDlg : public CTranslucentDialog {
  DECLARE_DYNAMIC(CKavroTDlg)

 public:
  explicit CKavroTDlg(CWnd* pParent = nullptr);
  ~CKavroTDlg() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The control dialog made by CreateCompanion; owned through m_pCompanion.
  CKavroDlg* m_pControlDlg = nullptr;

 protected:
  CStandardDialog* CreateCompanion() override;
  void OnInitLayer() override;

  // The picture is the layer: painting only validates.
  void OnPaint();
  // The base composes the layer on every size change; the first one is the
  // launcher's first picture, which the timing trace marks.
  void OnSize(UINT nType, int cx, int cy);

  DECLARE_MESSAGE_MAP()
};
