/*
 * Keeps the list of notification-area icons, keyed by window and id, and forwards each add, change
 * and removal to an optional presenter. Shell_NotifyIconW edits the list. A presenter set later is
 * first sent every existing icon, so it starts in step with the list.
 */
#include "platform/shell/notify_icon.h"

#include <algorithm>

#include "platform/core/window.h"

namespace kavro::shell {
namespace {

struct Icons {
  std::vector<NotifyIcon> list;
  // The presenter is held as a plain pointer; nothing here deletes it.
  NotifyIconPresenter* presenter = nullptr;
};

Icons& I() {
  static Icons icons;
  return icons;
}

std::vector<NotifyIcon>::iterator FindIcon(HWND hwnd, UINT id) {
  auto& list = I().list;
  return std::find_if(list.begin(), list.end(), [&](const NotifyIcon& i) { return i.hwnd == hwnd && i.id == id; });
}

// The tip is a fixed buffer: it ends at its first zero or at its end, so an
// unterminated tip never reads past the structure.
std::u16string TipOf(const NOTIFYICONDATAW& data) {
  const auto* end = std::find(std::begin(data.szTip), std::end(data.szTip), u'\0');
  return std::u16string(std::begin(data.szTip), end);
}

void Apply(NotifyIcon& icon, const NOTIFYICONDATAW& data) {
  // Only fields whose flag is set are changed, so a modify can update the tip alone.
  if (data.uFlags & NIF_MESSAGE) icon.callback_message = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = TipOf(data);
}

}  // namespace

std::vector<NotifyIcon> NotifyIcons() { return I().list; }

void SetNotifyIconPresenter(NotifyIconPresenter* presenter) {
  I().presenter = presenter;
  if (presenter)
    for (const NotifyIcon& icon : I().list) presenter->OnIconChanged(icon);
}

// The presenter is not told about the icons cleared here.
void ResetNotifyIcons() { I().list.clear(); }

}  // namespace kavro::shell

using kavro::shell::I;

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  using namespace kavro::shell;
  // A cbSize below the structure's size is refused before any field is read.
  if (!data || data->cbSize < sizeof(NOTIFYICONDATAW)) return FALSE;
  auto it = FindIcon(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      if (it != I().list.end() || !IsWindow(data->hWnd)) return FALSE;
      NotifyIcon icon;
      icon.hwnd = data->hWnd;
      icon.id = data->uID;
      Apply(icon, *data);
      I().list.push_back(icon);
      if (I().presenter) I().presenter->OnIconChanged(icon);
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == I().list.end()) return FALSE;
      Apply(*it, *data);
      if (I().presenter) I().presenter->OnIconChanged(*it);
      return TRUE;
    case NIM_DELETE: {
      if (it == I().list.end()) return FALSE;
      // The window and id are copied before erase, which invalidates the iterator the presenter
      // call would otherwise read from.
      const HWND hwnd = it->hwnd;
      const UINT id = it->id;
      I().list.erase(it);
      if (I().presenter) I().presenter->OnIconRemoved(hwnd, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
