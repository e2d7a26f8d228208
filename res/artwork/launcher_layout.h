// Where the launcher's control dialog puts its browser and buttons on the
// background picture (client coordinates, right and bottom exclusive), so that
// the picture leaves room for them.
#pragma once

namespace kavro::artwork {

struct Box {
  double left, top, right, bottom;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

inline constexpr int kBackgroundWidth = 1065;
inline constexpr int kBackgroundHeight = 655;

inline constexpr Box kBrowserBox{228, 179, 831, 500};
inline constexpr Box kCloseButtonBox{880, 107, 909, 136};
inline constexpr Box kMinimiseButtonBox{840, 107, 868, 135};
inline constexpr Box kPortalRowBox{281, 528, 826, 568};

}  // namespace kavro::artwork
