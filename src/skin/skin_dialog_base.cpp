// CSkinDialogBase: its data, creation, the non-client metrics with the
// caption-button layout, and the painting of the frame. The interaction
// (hit testing, the buttons, the system menu, the notification-area icon and
// full-screen mode) is in skin_dialog_interaction.cpp.
#include "skin/skin_dialog_base.h"

#include "app/launcher_settings.h"
#include "platform/res/resources.h"

namespace {

// The one dialog template every skinned dialog is made from.
constexpr UINT kSkinDialogTemplate = 130;
constexpr UINT kWindowIconId = 128;

// The frame pieces' bitmaps, in the order of CSkinDialogBase::FramePiece.
constexpr UINT kFrameBitmaps[CSkinDialogBase::kFramePieceCount] = {142, 143, 144, 140, 141, 137, 138, 139};

struct ButtonBitmaps {
  int id;
  UINT normal;
  UINT hot;
};

// In id order: the order of creation and of m_buttons.
constexpr ButtonBitmaps kButtonBitmaps[] = {
    {kCaptionClose, 148, 149},    {kCaptionMaximize, 154, 155},  {kCaptionRestore, 160, 161},
    {kCaptionMinimize, 151, 152}, {kCaptionTray, 157, 158},      {kCaptionSettings, 169, 170},
    {kCaptionService, 165, 166},  {kCaptionForum, 163, 164},     {kCaptionHome, 167, 168},
    {kCaptionPay, 171, 172},      {kCaptionRefresh, 1008, 1009},
};

// The normal frame: 6 pixels on the left and right, 5 at the bottom, the
// caption above the client area with no border over it.
constexpr int kSideFrame = 6;
constexpr int kBottomFrame = 5;

// Caption buttons: the square system ones and the wider labelled ones, each
// 2 pixels apart; the rightmost keeps 5 pixels from a normal window's edge.
constexpr int kButtonHeight = 18;
constexpr int kBoxWidth = 18;
constexpr int kBoxStep = 20;
constexpr int kLabelWidth = 38;
constexpr int kLabelStep = 40;
constexpr int kCloseFromRight = 23;

// The icon sits 5 pixels from the visible left edge; the text 20 pixels right
// of the icon's left edge.
constexpr int kIconLeft = 5;
constexpr int kIconSize = 16;
constexpr int kTextFromIcon = 20;

constexpr COLORREF kCaptionTextColor = RGB(255, 255, 255);
// The colour of a caption drawn before the dialog was initialised.
constexpr COLORREF kEarlyCaptionTextColor = RGB(18, 93, 9);

void Place(CaptionButton* button, int x, int y, int width) {
  if (button) button->rect = RECT{x, y, x + width, y + kButtonHeight};
}

void Hide(CaptionButton* button) {
  if (button) button->rect = RECT{};
}

}  // namespace

IMPLEMENT_DYNAMIC(CSkinDialogBase, CDialog)

BEGIN_MESSAGE_MAP(CSkinDialogBase, CDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_NCACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCMOUSEMOVE()
ON_WM_NCLBUTTONUP()
ON_WM_SYSCOMMAND()
ON_MESSAGE(WM_TRAYICON, &CSkinDialogBase::OnTrayIcon)
END_MESSAGE_MAP()

CSkinDialogBase::CSkinDialogBase(UINT, CWnd*)
    : CDialog(kSkinDialogTemplate, nullptr),
      m_hIcon(::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kWindowIconId))) {}

CSkinDialogBase::~CSkinDialogBase() {
  // A window still open is destroyed while this object is whole, so that
  // OnDestroy frees the buttons.
  if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this) DestroyWindow();
  for (CaptionButton* button : m_buttons) delete button;
  m_buttons.clear();
}

CaptionButton*& CSkinDialogBase::RolePointer(int id) {
  switch (id) {
    case kCaptionClose:
      return m_pBtnClose;
    case kCaptionMaximize:
      return m_pBtnMaximize;
    case kCaptionRestore:
      return m_pBtnRestore;
    case kCaptionMinimize:
      return m_pBtnMinimize;
    case kCaptionTray:
      return m_pBtnTray;
    case kCaptionSettings:
      return m_pBtnSettings;
    case kCaptionService:
      return m_pBtnService;
    case kCaptionForum:
      return m_pBtnForum;
    case kCaptionHome:
      return m_pBtnHome;
    case kCaptionPay:
      return m_pBtnPay;
    default:
      return m_pBtnRefresh;
  }
}

int CSkinDialogBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  for (int i = 0; i < kFramePieceCount; ++i) m_frame[i].LoadBitmap(kFrameBitmaps[i]);
  for (const ButtonBitmaps& b : kButtonBitmaps) {
    CaptionButton*& role = RolePointer(b.id);
    if (role) continue;
    CWindowDC dc(this);
    role = new CaptionButton(b.id, b.normal, b.hot, &dc);
    m_buttons.push_back(role);
  }
  return 0;
}

void CSkinDialogBase::OnDestroy() {
  CDialog::OnDestroy();
  for (CaptionButton* button : m_buttons) delete button;
  m_buttons.clear();
  for (int id = kCaptionClose; id <= kCaptionRefresh; ++id) RolePointer(id) = nullptr;
  m_nHotButton = 0;
  m_fontCaption.DeleteObject();
}

BOOL CSkinDialogBase::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  if (CFont* font = GetFont()) {
    LOGFONTW logFont{};
    font->GetLogFont(&logFont);
    logFont.lfWeight = FW_BOLD;
    m_fontCaption.DeleteObject();
    m_fontCaption.CreateFontIndirect(&logFont);
  }
  m_bInitialized = true;
  UpdateData(FALSE);
  return TRUE;
}

void CSkinDialogBase::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  if (!lpncsp) return;
  RECT& proposed = lpncsp->rgrc[0];
  const int left = proposed.left, top = proposed.top, right = proposed.right, bottom = proposed.bottom;
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  const int width = right - left;
  const bool maximized = IsZoomed() != FALSE;

  // A maximised window overhangs the work area by its standard frame: its
  // client area is the work area below the caption, and its caption content
  // is shifted onto the visible part.
  int dx = 0, dy = 0, baseLine = 3;
  if (maximized) {
    const int overhang = MaximizedOverhang();
    proposed = RECT{left + overhang, top + overhang + caption, right - overhang, bottom - overhang};
    dx = overhang;
    dy = overhang;
    baseLine = 1;
  } else if (m_bFullScreen) {
    proposed = RECT{0, 0, right + left, bottom + left};
    dx = -left;
    baseLine = 0;
  } else {
    proposed = RECT{left + kSideFrame, top + caption, right - kSideFrame, bottom - kBottomFrame};
  }

  const int y = baseLine + dy;
  int x = maximized ? width - dx - kBoxWidth : width - kCloseFromRight;
  Place(m_pBtnClose, x, y, kBoxWidth);

  const DWORD style = GetStyle();
  if (style & WS_MAXIMIZEBOX) {
    x -= kBoxStep;
    Place(maximized ? m_pBtnRestore : m_pBtnMaximize, x, y, kBoxWidth);
    Hide(maximized ? m_pBtnMaximize : m_pBtnRestore);
  } else {
    Hide(m_pBtnMaximize);
    Hide(m_pBtnRestore);
  }
  if (style & WS_MINIMIZEBOX) {
    x -= kBoxStep;
    Place(m_pBtnMinimize, x, y, kBoxWidth);
  } else {
    Hide(m_pBtnMinimize);
  }
  x -= kBoxStep;
  Place(m_pBtnTray, x, y, kBoxWidth);

  for (CaptionButton* label : {m_pBtnSettings, m_pBtnService, m_pBtnForum, m_pBtnHome, m_pBtnPay, m_pBtnRefresh}) {
    if (!label) continue;
    x -= kLabelStep;
    Place(label, x, y, kLabelWidth);
  }
  m_rcIcon = RECT{dx + kIconLeft, y, dx + kIconLeft + kIconSize, y + kIconSize};
}

int CSkinDialogBase::MaximizedOverhang() const {
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  return -frame.left;
}

void CSkinDialogBase::DrawButtonsNormal(CDC& dc) const {
  for (CaptionButton* button : m_buttons) {
    const CRect r(button->rect);
    // A picture that did not load draws nothing.
    if (r.IsRectEmpty() || !button->normal.GetSafeHandle()) continue;
    dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &button->normalDC, 0, 0, SRCCOPY);
  }
}

void CSkinDialogBase::OnNcPaint() {
  CWindowDC dc(this);
  CDC memory;
  memory.CreateCompatibleDC(&dc);

  CRect window;
  GetWindowRect(&window);
  window.OffsetRect(-window.left, -window.top);
  const int w = window.Width(), h = window.Height();
  const int caption = GetSystemMetrics(SM_CYCAPTION);

  HGDIOBJ previous = nullptr;
  bool selected = false;
  // Draws a whole piece to the destination, scaled or not. A piece that did
  // not load draws nothing.
  auto draw = [&](FramePiece piece, int x, int y, int width, int height, bool stretch) {
    MyCBitmap& bitmap = m_frame[piece];
    if (!bitmap.GetSafeHandle()) return;
    HGDIOBJ old = memory.SelectObject(bitmap.GetSafeHandle());
    if (!selected) previous = old, selected = true;
    if (stretch) {
      dc.StretchBlt(x, y, width, height, &memory, 0, 0, bitmap.m_info.bmWidth, bitmap.m_info.bmHeight, SRCCOPY);
    } else {
      dc.BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
    }
  };
  auto pieceWidth = [&](FramePiece piece) { return static_cast<int>(m_frame[piece].m_info.bmWidth); };
  auto pieceHeight = [&](FramePiece piece) { return static_cast<int>(m_frame[piece].m_info.bmHeight); };

  if (IsZoomed()) {
    // Only the caption strip, down to 3 rows below the caption's visible end.
    draw(kCaptionMiddle, 0, 0, w, caption + MaximizedOverhang() + 3, true);
  } else {
    const int leftEnd = pieceWidth(kCaptionLeftEnd), rightEnd = pieceWidth(kCaptionRightEnd);
    const int sideTop = pieceHeight(kCaptionLeftEnd);
    const int border = pieceWidth(kLeftBorder);
    const int bottomRow = pieceHeight(kBottomLeftCorner);
    const int cornerRight = pieceWidth(kBottomRightCorner);
    const int sideHeight = h - bottomRow - sideTop;
    draw(kCaptionLeftEnd, 0, 0, leftEnd, caption, true);
    draw(kCaptionMiddle, leftEnd, 0, w - rightEnd - leftEnd, caption, true);
    draw(kCaptionRightEnd, w - rightEnd, 0, rightEnd, caption, true);
    draw(kLeftBorder, 0, sideTop, border, sideHeight, true);
    draw(kRightBorder, w - rightEnd, sideTop, rightEnd, sideHeight, true);
    draw(kBottomLeftCorner, 0, h - bottomRow, border, bottomRow, false);
    draw(kBottomBorder, border, h - bottomRow, w - cornerRight - border, bottomRow, true);
    draw(kBottomRightCorner, w - cornerRight, h - bottomRow, cornerRight, bottomRow, false);
  }

  ::DrawIconEx(dc, m_rcIcon.left, m_rcIcon.top, m_hIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);

  const COLORREF oldColor = dc.SetTextColor(m_bInitialized ? kCaptionTextColor : kEarlyCaptionTextColor);
  CFont* oldFont = m_fontCaption.GetSafeHandle() ? dc.SelectObject(&m_fontCaption) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  CString text;
  GetWindowText(text);
  text += u' ';
  text += LauncherSettings.serverName;
  dc.TextOut(m_rcIcon.left + kTextFromIcon, m_rcIcon.top, text);

  // The buttons cover the text where they overlap; a hot one is drawn normal.
  DrawButtonsNormal(dc);

  dc.SetTextColor(oldColor);
  if (oldFont) dc.SelectObject(oldFont);
  if (selected) memory.SelectObject(previous);
}

BOOL CSkinDialogBase::OnNcActivate(BOOL) {
  // Active and inactive windows look the same.
  OnNcPaint();
  return TRUE;
}

BOOL CSkinDialogBase::OnEraseBkgnd(CDC*) { return FALSE; }

bool IsRelayedSystemCommand(WPARAM command) {
  switch (command) {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_CLOSE:
    case SC_RESTORE:
      return true;
    default:
      return false;
  }
}
