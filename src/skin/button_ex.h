// CButtonEx: the owner-drawn image push button of the skinned dialogs. It
// shows one of four resource bitmaps (normal, hover, pressed, disabled),
// lets its parent's picture show through the key-coloured pixels, switches
// between normal and hover as the mouse comes and goes, and composes every
// paint off screen so it never flickers.
#pragma once

#include "platform/afx/framework.h"

class CButtonEx : public CButton {
  DECLARE_DYNAMIC(CButtonEx)

 public:
  // Which picture the next paint shows.
  enum ButtonState : int {
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Disabled = 3,
  };

  CButtonEx();
  ~CButtonEx() override;

  // Loads the pictures (the pressed one also serves as the disabled one),
  // turns colour-key drawing on and shapes the clip region after the normal
  // picture. Call once the window exists.
  void SetBitmaps(UINT normalId, UINT hoverId, UINT pressedId);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  ButtonState GetButtonState() const { return m_state; }

 protected:
  void PreSubclassWindow() override;

  void OnMouseMove(UINT nFlags, CPoint point);
  LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  void OnEnable(BOOL bEnable);
  BOOL OnEraseBkgnd(CDC* pDC);

  DECLARE_MESSAGE_MAP()

 private:
  void LoadSlot(HBITMAP& slot, UINT id);
  void RequestTracking();
  // Paints the current state at once on the window's own context.
  void RepaintNow();
  void DrawButton(CDC* pDC);
  HBITMAP ImageOf(ButtonState state) const;

  HBITMAP m_hbmNormal = nullptr;
  HBITMAP m_hbmHover = nullptr;
  HBITMAP m_hbmPressed = nullptr;
  HBITMAP m_hbmDisabled = nullptr;
  CRgn m_rgnClip;  // opaque shape of the normal picture, client coordinates
  COLORREF m_crKey = 0;
  int m_bColorKeyMode = FALSE;
  ButtonState m_state = Normal;
  COLORREF m_crCaption = RGB(0, 0, 0);
  bool m_bTracking = false;
  bool m_bEnabled = true;
  CFont m_font;
  POINT m_ptCaption{21, 0};
};
