// The mouse pointer's shape: the system's shared cursors and the one the
// application sets. With a display the presenter shows it over the
// application's windows at once, also while the GUI thread is busy and runs
// no message loop; headless it is only kept.
#pragma once

#include <functional>

#include "platform/core/types.h"

inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCEW(32514);

// A system cursor (instance null, IDC_ARROW or IDC_WAIT); null for any other.
// The handles are shared and never destroyed.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Sets the pointer's shape and returns the previous one; the arrow at start.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

namespace kavro::platform {

enum class CursorShape { kNone, kArrow, kWait };
CursorShape ShapeOf(HCURSOR cursor);

// Told of every change of the pointer's shape; null removes it.
using CursorPresenter = std::function<void(HCURSOR cursor)>;
void SetCursorPresenter(CursorPresenter presenter);

}  // namespace kavro::platform
