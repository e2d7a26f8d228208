// How the client dresses every page it shows: black where the page sets no
// background of its own, and never a scroll bar. Both sheets are the user's
// level: the page's own background wins, while the scroll-bar rule is
// !important and so holds against any page.
#pragma once

namespace kavro::web {

inline constexpr char kHostStyleSheet[] = "BODY {background-color:#000000}";

// Hides the bars only: the page can still be scrolled (wheel, keys, script).
inline constexpr char kNoScrollBarsStyleSheet[] =
    "html { scrollbar-width: none !important; }\n"
    "::-webkit-scrollbar { display: none !important; width: 0 !important; height: 0 !important; }";

// The view's own colour before the first paint and behind transparent pages.
inline constexpr double kViewBackgroundRed = 0.0;
inline constexpr double kViewBackgroundGreen = 0.0;
inline constexpr double kViewBackgroundBlue = 0.0;

}  // namespace kavro::web
