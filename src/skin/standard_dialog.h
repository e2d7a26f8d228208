// CStandardDialog: a borderless dialog whose background is see-through. It
// is a colour-keyed layered window painted entirely in its key colour, so
// only its controls show; presses on it are passed to its parent (which
// drags the pair), it can offer sizing zones along its edges, bounds its
// tracking size, and closing it by OK or Cancel closes its parent too.
#pragma once

#include "platform/afx/framework.h"

class CStandardDialog : public CDialog {
  DECLARE_DYNAMIC(CStandardDialog)

 public:
  CStandardDialog(UINT nIDTemplate, CWnd* pParentWnd);
  ~CStandardDialog() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Read after construction: m_crKey in OnInitDialog, the others on each message.
  COLORREF m_crKey;
  CBrush m_brBack;
  bool m_bDragParent = true;
  // 1 to 4: no sizing zones; any other value: 8-pixel corners and 3-pixel edges.
  int m_nSizingMode = 1;

 protected:
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  void OnPaint();
  void OnLButtonDown(UINT nFlags, CPoint point);
  LRESULT OnNcHitTest(CPoint point);
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

  DECLARE_MESSAGE_MAP()

 private:
  bool SizingZonesOff() const;
};

// Size limits shared by the skinned top-level dialogs: the maximised size is
// the system's minus the sizing frame on each side, and they cannot be
// tracked smaller than 200 x 100 pixels.
void ApplySkinSizeLimits(MINMAXINFO* info);

// The sizing-zone hit test of a frameless window with rectangle `window`
// (screen coordinates): corners reach 8 pixels along both edges, straight
// edges 3 pixels; HTNOWHERE when `point` is in none of them.
LRESULT SizingZoneHitTest(const RECT& window, POINT point);
