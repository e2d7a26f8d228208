// CTranslucentDialog: a caption-less dialog whose every pixel carries its own
// alpha. Its content is a PNG image scaled to the client area and handed to
// the system as a per-pixel-alpha layer. It pairs itself with a companion
// colour-keyed dialog (from CreateCompanion) that it creates, shows and keeps
// exactly over its client area, so that the two look and move as one window.
#pragma once

#include "platform/afx/framework.h"
#include "platform/gdi/gdiplus.h"
#include "skin/skin_colors.h"
#include "skin/standard_dialog.h"

// wParam non-zero: enlarge the picture by 12 pixels on every side, stop
// carrying the companion on moves, and relay minimise and restore to it.
inline constexpr UINT WM_SET_MAXIMIZED_MODE = WM_USER + 0x3DF;

class CTranslucentDialog : public CDialog {
  DECLARE_DYNAMIC(CTranslucentDialog)

 public:
  // Decodes the background picture (by default the PNG resource 185) for the layer.
  CTranslucentDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT nImageId = kavro::skin::kBackgroundImageId,
                     LPCWSTR lpszImageType = kavro::skin::kBackgroundImageType);
  ~CTranslucentDialog() override;

  BOOL OnInitDialog() override;

  // Composes the picture into a fresh 32-bit layer of the client area's size
  // and pushes it to the screen at the window's position.
  void UpdateLayer();

 protected:
  // A new companion object, constructed without a window, or null for none.
  // This dialog creates, shows, places and finally deletes it.
  virtual CStandardDialog* CreateCompanion() = 0;
  // Runs in OnInitDialog once the styles and the blend are set, before the
  // first composition of the initialised window.
  virtual void OnInitLayer() = 0;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnMove(int x, int y);
  void OnSize(UINT nType, int cx, int cy);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  LRESULT OnSetMaximizedMode(WPARAM wParam, LPARAM lParam);

  bool m_bMaximizedMode = false;
  Gdiplus::Image* m_pImage;
  bool m_bDragOnClick = true;
  bool m_bCenterOnWorkArea = false;
  CStandardDialog* m_pCompanion = nullptr;
  BLENDFUNCTION m_blend;

  DECLARE_MESSAGE_MAP()

 private:
  // The companion when it has a window to place.
  CStandardDialog* CompanionWindow() const;
};
