// System metrics and parameters: the one place that knows the screen, the work
// area and the sizes of the standard frame. Pixels at 96 DPI.
#include "platform/core/window_state.h"

namespace {

// Sizes of the standard window parts.
constexpr int kCaption = 23;
constexpr int kSmallCaption = 23;
constexpr int kSizingFrame = 4;  // plus the padded border: 8 pixels of sizing frame
constexpr int kPaddedBorder = 4;
constexpr int kFixedFrame = 3;
constexpr int kBorder = 1;
constexpr int kEdge = 2;
constexpr int kCaptionButtonWidth = 36;
constexpr int kCaptionButtonHeight = 22;
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 28;
// These two are reported both as the minimum window size and as the minimum tracking size.
constexpr int kMinTrackWidth = 136;
constexpr int kMinTrackHeight = 39;
constexpr int kDoubleClickArea = 4;
constexpr int kDragThreshold = 4;
// Reported through SPI_GETMOUSEHOVERTIME; kHoverArea is reported for both hover width and height.
constexpr UINT kHoverTimeMs = 400;
constexpr UINT kHoverArea = 4;

}  // namespace

namespace kavro::platform {

// Replaces the whole configuration, work area included; SPI_SETWORKAREA later changes only the
// work area.
void SetScreen(const ScreenConfig& screen) { detail::S().screen = screen; }
const ScreenConfig& Screen() { return detail::S().screen; }

}  // namespace kavro::platform

// There is one monitor at the origin, so the virtual screen equals the screen. Unknown indexes
// answer 0.
int GetSystemMetrics(int index) {
  const auto& screen = kavro::platform::Screen();
  const RECT& work = screen.work_area;
  const int frame = kSizingFrame + kPaddedBorder;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
      return screen.width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return screen.height;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
      return 0;
    case SM_CMONITORS:
      return 1;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CYSMCAPTION:
      return kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kEdge;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kSizingFrame;
    case SM_CXPADDEDBORDER:
      return kPaddedBorder;
    case SM_CXSIZE:
      return kCaptionButtonWidth;
    case SM_CYSIZE:
      return kCaptionButtonHeight;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return 20;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 17;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return kMinTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return kMinTrackHeight;
    case SM_CXMINIMIZED:
      return kMinimizedWidth;
    case SM_CYMINIMIZED:
      return kMinimizedHeight;
    case SM_CXMAXIMIZED:
      // A maximised window overhangs the work area by the full frame on each side: a
      // 1920-pixel-wide work area gives 1920 + 2 × 8 = 1936.
      return (work.right - work.left) + 2 * frame;
    case SM_CYMAXIMIZED:
      return (work.bottom - work.top) + 2 * frame;
    case SM_CXMAXTRACK:
      // Taken from the whole screen, not the work area: a 1080-pixel-high screen gives 1080 + 16 −
      // 4 = 1092.
      return screen.width + 2 * frame + 4;
    case SM_CYMAXTRACK:
      return screen.height + 2 * frame - 4;
    case SM_CXFULLSCREEN:
      return work.right - work.left;
    case SM_CYFULLSCREEN:
      // The work area's height less one caption.
      return (work.bottom - work.top) - kCaption;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return kDoubleClickArea;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return kDragThreshold;
    default:
      return 0;
  }
}

// The second and fourth arguments are ignored. A null data pointer, or any action other than those
// listed here, fails with FALSE.
BOOL SystemParametersInfoW(UINT action, UINT, LPVOID data, UINT) {
  auto& screen = kavro::platform::detail::S().screen;
  switch (action) {
    case SPI_GETWORKAREA:
      if (!data) return FALSE;
      *static_cast<RECT*>(data) = screen.work_area;
      return TRUE;
    case SPI_SETWORKAREA:
      if (!data) return FALSE;
      screen.work_area = *static_cast<const RECT*>(data);
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
      if (!data) return FALSE;
      *static_cast<UINT*>(data) = kHoverTimeMs;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (!data) return FALSE;
      *static_cast<UINT*>(data) = kHoverArea;
      return TRUE;
    default:
      return FALSE;
  }
}

// A fixed interval, not taken from the screen configuration.
UINT GetDoubleClickTime() { return 500; }
