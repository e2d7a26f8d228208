// Where the presenter test program puts its windows and what it paints, for
// the program and for the test that checks the screen.
#pragma once

#include "platform/core/types.h"

namespace kavro::presenter_test {

inline constexpr POINT kPanelOrigin{300, 200};
inline constexpr int kPanelWidth = 520;
inline constexpr int kPanelHeight = 360;
inline constexpr int kTitleHeight = 44;  // the caption: dragging it moves the panel
inline constexpr int kCornerRadius = 18;
inline constexpr RECT kHole{470, 290, 505, 330};  // fully transparent, panel coordinates
inline constexpr COLORREF kTitleColor = RGB(18, 30, 58);

inline constexpr POINT kControlsOffset{60, 80};
inline constexpr int kControlsWidth = 400;
inline constexpr int kControlsHeight = 220;
inline constexpr COLORREF kKey = RGB(92, 92, 92);
inline constexpr RECT kCard{0, 0, 400, 140};  // opaque; below it the key colour
inline constexpr COLORREF kCardFace = RGB(236, 240, 246);
inline constexpr RECT kPlayButton{24, 90, 174, 124};
inline constexpr RECT kHelpButton{190, 90, 300, 124};
// The Play button's face, and its face once it has been pressed; a point of
// it that no caption covers.
inline constexpr COLORREF kPlayFace = RGB(200, 110, 30);
inline constexpr COLORREF kPlayPressedFace = RGB(40, 150, 70);
inline constexpr POINT kPlayFacePoint{30, 118};
// A native text entry embedded over a child window of the control panel. The
// program's pre-translation takes X (so it never reaches the entry) and F2
// (which reports the entry's text).
inline constexpr RECT kNameField{200, 8, 388, 44};
// A native drawing area embedded over a child window that lies on the key
// colour below the card and paints key colour itself: only the widget shows
// there. H hides and shows the child, J moves it to its second place, D
// takes the widget away (the child window stays).
inline constexpr RECT kSwatch{40, 152, 160, 208};
inline constexpr RECT kSwatchMoved{230, 152, 350, 208};
inline constexpr COLORREF kSwatchColor = RGB(200, 40, 160);

inline constexpr UINT_PTR kBoxTimer = 7;
inline constexpr UINT kMenuPlay = 101;
inline constexpr UINT kMenuSound = 102;
inline constexpr UINT kMenuUpdate = 103;
inline constexpr UINT kMenuQuit = 104;

// The panel's gradient at row y (window coordinates) below the title.
inline constexpr COLORREF PanelColorAt(int y) {
  return RGB(28 + 20 * y / kPanelHeight, 60 + 90 * y / kPanelHeight, 120 + 60 * y / kPanelHeight);
}

}  // namespace kavro::presenter_test
