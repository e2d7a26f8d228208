// CSkinDialogBase: a resizable dialog that keeps the system's window
// behaviour (moving, sizing, maximising, the system menu) but draws its whole
// non-client area itself: a caption and a thin frame of stretched bitmap
// pieces, the window icon, the caption text in bold and a row of bitmap
// caption buttons at the caption's right end. The system's own caption boxes
// never act: every click on the caption is taken by a skin button or treated
// as a plain caption click. A window hides to the notification area with the
// Tray button and can cover the whole screen (ToggleFullScreen).
#pragma once

#include <vector>

#include "platform/afx/framework.h"
#include "skin/skin_images.h"

// The notification-area icon reports clicks with this message: wParam is the
// icon's id, lParam the mouse message.
inline constexpr UINT WM_TRAYICON = WM_USER + 1;

// The skinned caption buttons; the id is also the button's place in
// CSkinDialogBase::m_buttons plus one.
enum CaptionButtonId : int {
  kCaptionClose = 1,
  kCaptionMaximize = 2,
  kCaptionRestore = 3,
  kCaptionMinimize = 4,
  kCaptionTray = 5,
  kCaptionSettings = 6,
  kCaptionService = 7,
  kCaptionForum = 8,
  kCaptionHome = 9,
  kCaptionPay = 10,
  kCaptionRefresh = 11,
};

// The system commands that a system-menu choice, arriving as WM_COMMAND, is
// sent on as WM_SYSCOMMAND.
bool IsRelayedSystemCommand(WPARAM command);

class CSkinDialogBase : public CDialog {
  DECLARE_DYNAMIC(CSkinDialogBase)

 public:
  // The window is always made from template 130 without a parent, whatever
  // the subclass passes.
  CSkinDialogBase(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CSkinDialogBase() override;

  BOOL OnInitDialog() override;

  // Frees the caption buttons and the caption font after the default
  // WM_DESTROY handling.
  virtual void OnDestroy();
  // A click on caption button `id`: this class closes, maximises, restores,
  // minimises and hides to the notification area (ids 1 to 5); subclasses
  // act on 6 to 11 and pass every other id here.
  virtual void OnCaptionButton(int id);
  // Switches full-screen mode: on, the client area covers the whole screen;
  // off, the saved placement comes back and the window is maximised.
  virtual void ToggleFullScreen();

  // The pieces of the frame, in the order of m_frame.
  enum FramePiece : int {
    kCaptionLeftEnd,
    kCaptionMiddle,
    kCaptionRightEnd,
    kLeftBorder,
    kRightBorder,
    kBottomLeftCorner,
    kBottomBorder,
    kBottomRightCorner,
    kFramePieceCount,
  };

  MyCBitmap m_frame[kFramePieceCount];
  // Owns the caption buttons; element i is the button with id i + 1.
  std::vector<CaptionButton*> m_buttons;
  // The same records by role.
  CaptionButton* m_pBtnClose = nullptr;
  CaptionButton* m_pBtnMinimize = nullptr;
  CaptionButton* m_pBtnMaximize = nullptr;
  CaptionButton* m_pBtnTray = nullptr;
  CaptionButton* m_pBtnRestore = nullptr;
  CaptionButton* m_pBtnSettings = nullptr;
  CaptionButton* m_pBtnService = nullptr;
  CaptionButton* m_pBtnForum = nullptr;
  CaptionButton* m_pBtnHome = nullptr;
  CaptionButton* m_pBtnPay = nullptr;
  CaptionButton* m_pBtnRefresh = nullptr;
  HICON m_hIcon;
  RECT m_rcIcon{};       // window coordinates, 16 x 16
  int m_nHotButton = 0;  // the button drawn hot, 0 for none
  CFont m_fontCaption;
  bool m_bInitialized = false;  // chooses the caption text's colour
  bool m_bFullScreen = false;
  WINDOWPLACEMENT m_wpSaved;  // the placement before full-screen mode

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  void OnNcPaint();
  BOOL OnNcActivate(BOOL bActive);
  BOOL OnEraseBkgnd(CDC* pDC);
  LRESULT OnNcHitTest(CPoint point);
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  void OnNcMouseMove(UINT nHitTest, CPoint point);
  void OnNcLButtonUp(UINT nHitTest, CPoint point);
  void OnSysCommand(UINT nID, LPARAM lParam);
  LRESULT OnTrayIcon(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  CaptionButton*& RolePointer(int id);
  // How far the system places a maximised window outside the work area on
  // every side: its standard frame's width.
  int MaximizedOverhang() const;
  // The screen point of a non-client mouse message in window coordinates.
  CPoint ToWindow(CPoint screen) const;
  // The first button, in id order, whose rectangle holds `at`; null for none.
  CaptionButton* ButtonAt(CPoint at) const;
  void DrawButtonsNormal(CDC& dc) const;
  void AddTrayIcon();
  void EnterFullScreen();
  void LeaveFullScreen();
};
