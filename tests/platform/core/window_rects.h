// Where a window and its client area stand on the screen, and how rectangles
// and points read in failure messages; for the window tests of every layer.
#pragma once

#include <ostream>

#include "platform/core/window.h"

namespace kavro::test {

inline RECT WindowRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

inline RECT ClientScreenRect(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  POINT p{0, 0};
  ClientToScreen(h, &p);
  return {p.x, p.y, p.x + r.right, p.y + r.bottom};
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace kavro::test

inline std::ostream& operator<<(std::ostream& os, const RECT& r) { return kavro::test::operator<<(os, r); }
inline std::ostream& operator<<(std::ostream& os, const POINT& p) { return os << "(" << p.x << ", " << p.y << ")"; }
