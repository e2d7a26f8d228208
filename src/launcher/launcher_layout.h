// Where the launcher puts things: its templates, its size, the browser panel
// and the six buttons of the control dialog with their pictures.
#pragma once

#include "platform/core/types.h"

namespace kavro::launcher {

inline constexpr UINT kBackgroundTemplateId = 1007;
inline constexpr UINT kControlTemplateId = 102;
inline constexpr UINT kLauncherIconId = 128;

// Both windows take this size; it is the background picture's.
inline constexpr int kLauncherWidth = 1065;
inline constexpr int kLauncherHeight = 655;

// The browser is made over the template's placeholder from (0, 75) to
// (680, 375), then moved into the picture's dark panel.
inline constexpr int kPlaceholderTop = 75;
inline constexpr int kPlaceholderRight = 680;
inline constexpr int kPlaceholderBottom = 375;
inline constexpr RECT kBrowserRect{228, 179, 228 + 603, 179 + 321};

// Timer 1 loads the settings once a second until a load succeeds.
inline constexpr UINT_PTR kSettingsTimerId = 1;
inline constexpr UINT kSettingsTimerPeriodMs = 1000;

}  // namespace kavro::launcher

enum LauncherControlId : UINT {
  IDC_CLOSE_BTN = 1000,
  IDC_HOME_BTN = 1001,
  IDC_FORUM_BTN = 1002,
  IDC_SERVICE_BTN = 1003,
  IDC_PAY_BTN = 1004,
  IDC_MIN_BTN = 1006,
};

namespace kavro::launcher {

// One button of the control dialog. The rectangle's left and right are
// offsets from the client width W when `fromRight` is set (the close and
// minimise buttons hang from the right edge).
struct LauncherButton {
  UINT id;
  bool fromRight;
  RECT rect;
  DWORD style;
  UINT normalBitmap, hoverBitmap, pressedBitmap;
};

inline constexpr DWORD kOwnerDrawButtonStyle = 0x5000000B;  // WS_CHILD | WS_VISIBLE | BS_OWNERDRAW
inline constexpr DWORD kPlainButtonStyle = 0x50000000;      // WS_CHILD | WS_VISIBLE

// In creation order: close, minimise, home, forum, service, pay.
inline constexpr LauncherButton kLauncherButtons[] = {
    {IDC_CLOSE_BTN, true, {185, 107, 156, 136}, kOwnerDrawButtonStyle, 145, 146, 147},
    {IDC_MIN_BTN, true, {225, 107, 197, 135}, kPlainButtonStyle, 182, 183, 184},
    {IDC_HOME_BTN, false, {281, 528, 400, 568}, kOwnerDrawButtonStyle, 178, 177, 178},
    {IDC_FORUM_BTN, false, {423, 528, 542, 568}, kOwnerDrawButtonStyle, 180, 179, 180},
    {IDC_SERVICE_BTN, false, {565, 528, 684, 568}, kOwnerDrawButtonStyle, 176, 175, 176},
    {IDC_PAY_BTN, false, {707, 528, 826, 568}, kOwnerDrawButtonStyle, 174, 173, 174},
};

// The button's rectangle in client coordinates for a client width.
constexpr RECT ButtonRect(const LauncherButton& button, int clientWidth) {
  if (!button.fromRight) return button.rect;
  return RECT{clientWidth - button.rect.left, button.rect.top, clientWidth - button.rect.right, button.rect.bottom};
}

}  // namespace kavro::launcher
