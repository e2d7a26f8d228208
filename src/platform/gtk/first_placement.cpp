// Where a new window first appears. A dialog of the application's own (no
// owner) is created where its template says, which for a main dialog is the
// screen's corner: under the desktop's panels on some desktops, and not where
// users look for a new window. Desktop window managers place such windows;
// without one nobody would. So before it first shows, the presenter places
// it as desktops do: centred on the primary monitor's work area, and inside
// that work area even where the window is larger.
#include <algorithm>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk::detail {

RECT FirstPlacement(const RECT& window, const RECT& work) {
  const int width = window.right - window.left, height = window.bottom - window.top;
  const int x = std::max<int>(work.left, work.left + (work.right - work.left - width) / 2);
  const int y = std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2);
  return {x, y, x + width, y + height};
}

void PlaceBeforeFirstShow(HWND hwnd) {
  if (GetWindow(hwnd, GW_OWNER) || (GetWindowLongW(hwnd, GWL_STYLE) & (WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE))) return;
  RECT r{};
  GetWindowRect(hwnd, &r);
  // Only the template's corner: a place the program chose is its own.
  if (r.left != 0 || r.top != 0) return;
  const RECT placed = FirstPlacement(r, platform::Screen().work_area);
  SetWindowPos(hwnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kavro::gtk::detail
