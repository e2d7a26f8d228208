// The notification-area icon. The records are kept here; with a display the
// presenter shows each one as a real status icon, headless they are only
// recorded, so tests can look at what the client put there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"

inline constexpr DWORD NIM_ADD = 0x00000000;
inline constexpr DWORD NIM_MODIFY = 0x00000001;
inline constexpr DWORD NIM_DELETE = 0x00000002;

inline constexpr UINT NIF_MESSAGE = 0x00000001;
inline constexpr UINT NIF_ICON = 0x00000002;
inline constexpr UINT NIF_TIP = 0x00000004;

struct NOTIFYICONDATAW {
  DWORD cbSize = sizeof(NOTIFYICONDATAW);
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  WCHAR szTip[128] = {};
};
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;

// Adds, changes or removes the icon that (hWnd, uID) names. Adding an icon
// that exists, or changing or removing one that does not, fails.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

namespace kavro::shell {

struct NotifyIcon {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callback_message = 0;  // 0: the icon reports nothing
  HICON icon = nullptr;
  std::u16string tip;
};

// The icons shown now, in the order they were added.
std::vector<NotifyIcon> NotifyIcons();

// The presenter's side: told after each change (the icon as it is now, or
// removed).
class NotifyIconPresenter {
 public:
  virtual ~NotifyIconPresenter() = default;
  virtual void OnIconChanged(const NotifyIcon& icon) = 0;
  virtual void OnIconRemoved(HWND hwnd, UINT id) = 0;
};
// Null: headless. Icons that exist already are shown to the new presenter.
void SetNotifyIconPresenter(NotifyIconPresenter* presenter);

// Tests: forgets every icon (without telling the presenter).
void ResetNotifyIcons();

}  // namespace kavro::shell
