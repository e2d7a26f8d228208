/*
 * Paints an owner-drawn image button off screen and switches it between its normal and hover
 * pictures as the mouse comes and goes. SetBitmaps loads the pictures and shapes the clip region
 * after the normal one. The mouse handlers set m_state and paint at once through RepaintNow, while
 * DrawItem takes the state from the system's item flags. Both paths end in DrawButton, which
 * builds picture and caption in a memory context and copies the result out in one BitBlt.
 */
#include "skin/button_ex.h"

#include "platform/gdi/window_dc.h"
#include "platform/res/resources.h"
#include "skin/bitmap_drawing.h"
#include "skin/skin_colors.h"

namespace {

constexpr int kCaptionPointSize = 90;  // tenths of a point
constexpr char16_t kCaptionFace[] = u"Arial";
// Pressed captions sink by one pixel.
constexpr int kPressedCaptionShift = 1;

// The high bit of GetAsyncKeyState's result is set while the key is held at the moment of the
// call.
bool LeftButtonDown() { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CButtonEx, CButton)

BEGIN_MESSAGE_MAP(CButtonEx, CButton)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, &CButtonEx::OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, &CButtonEx::OnMouseLeave)
ON_WM_ENABLE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CButtonEx::CButtonEx() { m_font.CreatePointFont(kCaptionPointSize, kCaptionFace); }

CButtonEx::~CButtonEx() {
  m_font.DeleteObject();
  for (HBITMAP* slot : {&m_hbmNormal, &m_hbmHover, &m_hbmPressed, &m_hbmDisabled}) {
    if (*slot) ::DeleteObject(*slot);
    *slot = nullptr;
  }
  m_rgnClip.DeleteObject();
}

void CButtonEx::PreSubclassWindow() {
  // Without BS_OWNERDRAW the framework would never call DrawItem.
  ModifyStyle(0, BS_OWNERDRAW);
  Invalidate(TRUE);
  CButton::PreSubclassWindow();
}

void CButtonEx::LoadSlot(HBITMAP& slot, UINT id) {
  if (slot) ::DeleteObject(slot);
  slot = ::LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id));
}

void CButtonEx::SetBitmaps(UINT normalId, UINT hoverId, UINT pressedId) {
  LoadSlot(m_hbmNormal, normalId);
  LoadSlot(m_hbmHover, hoverId);
  LoadSlot(m_hbmPressed, pressedId);
  LoadSlot(m_hbmDisabled,
           pressedId);  // the disabled look is the pressed picture
  m_bColorKeyMode = TRUE;
  m_crKey = kavro::skin::kKeyColor;
  // A second call replaces the shape rather than keeping the first one.
  m_rgnClip.DeleteObject();
  m_rgnClip.Attach(CreateRegionFromBitmap(m_hbmNormal));
  ModifyStyle(WS_BORDER, 0);
}

HBITMAP CButtonEx::ImageOf(ButtonState state) const {
  switch (state) {
    case Hover:
      return m_hbmHover;
    case Pressed:
      return m_hbmPressed;
    case Disabled:
      return m_hbmDisabled;
    case Normal:
      break;
  }
  // Normal, and any value outside the enum, falls back to the normal picture.
  return m_hbmNormal;
}

void CButtonEx::RequestTracking() {
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  // A hover request ends once WM_MOUSEHOVER arrives, so OnMouseHover asks again to keep hover and
  // leave reports coming.
  tme.dwHoverTime = HOVER_DEFAULT;
  ::TrackMouseEvent(&tme);
}

void CButtonEx::RepaintNow() {
  HDC dc = ::GetDC(m_hWnd);
  DrawButton(CDC::FromHandle(dc));
  ::ReleaseDC(m_hWnd, dc);
}

void CButtonEx::OnMouseMove(UINT nFlags, CPoint point) {
  // m_bTracking keeps every move from issuing a new request; only OnMouseLeave clears it.
  if (m_bEnabled && !m_bTracking) {
    m_bTracking = true;
    RequestTracking();
    // While the left button is held the picture stays as it is, so a drag passing over the button
    // shows no hover.
    if (!LeftButtonDown()) {
      m_state = Hover;
      RepaintNow();
    }
  }
  CButton::OnMouseMove(nFlags, point);
}

LRESULT CButtonEx::OnMouseHover(WPARAM, LPARAM) {
  RequestTracking();
  if (LeftButtonDown()) return 0;
  m_state = Hover;
  RepaintNow();
  return 0;
}

LRESULT CButtonEx::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = false;
  m_state = Normal;
  RepaintNow();
  return 0;
}

void CButtonEx::OnEnable(BOOL bEnable) {
  CButton::OnEnable(bEnable);
  m_bEnabled = bEnable != FALSE;
}

// Nothing is erased, because DrawButton overwrites the whole client area; this avoids a flash of
// background.
BOOL CButtonEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CButtonEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  m_state = Normal;
  const UINT itemState = lpDrawItemStruct->itemState;
  // Only a focused button shows Pressed: ODS_SELECTED without ODS_FOCUS still paints Normal.
  if (itemState & ODS_FOCUS) m_state = (itemState & ODS_SELECTED) ? Pressed : Normal;
  if (itemState & ODS_DISABLED) {
    m_state = Disabled;
    // m_bEnabled is cleared here but set again only by OnEnable.
    m_bEnabled = false;
  }
  DrawButton(CDC::FromHandle(lpDrawItemStruct->hDC));
}

void CButtonEx::DrawButton(CDC* pDC) {
  HDC target = pDC ? pDC->GetSafeHdc() : nullptr;
  // The region is in client coordinates, so only the normal picture's opaque shape reaches the
  // target.
  if (m_bColorKeyMode) ::SelectClipRgn(target, static_cast<HRGN>(m_rgnClip.GetSafeHandle()));

  CRect client;
  GetClientRect(&client);
  HDC memory = ::CreateCompatibleDC(target);
  // The canvas is made compatible with the target, since a new memory context holds only a 1 x 1
  // monochrome bitmap.
  HBITMAP canvas = ::CreateCompatibleBitmap(target, client.Width(), client.Height());
  HGDIOBJ previousBitmap = ::SelectObject(memory, canvas);

  CString caption;
  GetWindowText(caption);

  ::SetBkMode(memory, TRANSPARENT);
  HGDIOBJ previousFont = ::SelectObject(memory, m_font.GetSafeHandle());

  if (HBITMAP image = ImageOf(m_state)) {
    if (m_bColorKeyMode) {
      DrawBitmapTransparent(memory, image, m_crKey, client.left, client.top);
    } else {
      DrawBitmap(memory, image, client.left, client.top);
    }
  }

  if (!caption.IsEmpty()) {
    // Disabled draws no caption; Pressed uses the new context's default text colour, shifted one
    // pixel right and down.
    if (m_state == Normal || m_state == Hover) {
      ::SetTextColor(memory, m_crCaption);
      ::TextOutW(memory, m_ptCaption.x, m_ptCaption.y, caption.GetString(), caption.GetLength());
    } else if (m_state == Pressed) {
      ::TextOutW(memory, m_ptCaption.x + kPressedCaptionShift, m_ptCaption.y + kPressedCaptionShift,
                 caption.GetString(), caption.GetLength());
    }
  }

  ::BitBlt(target, client.left, client.top, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);

  // The original objects go back before deletion, so the canvas is no longer selected when it is
  // deleted.
  if (previousFont) ::SelectObject(memory, previousFont);
  if (previousBitmap) ::SelectObject(memory, previousBitmap);
  if (canvas) ::DeleteObject(canvas);
  if (memory) ::DeleteDC(memory);
}
