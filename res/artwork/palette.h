// The colours the artwork shares: the bronze of the frame and its caption
// buttons, the reds of the launcher's buttons, the gold of text and trim.
#pragma once

#include <cairo.h>

namespace kavro::artwork {

struct Colour {
  double r, g, b;  // 0..255
};

inline void SetColour(cairo_t* cr, Colour c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r / 255, c.g / 255, c.b / 255, alpha);
}

inline void AddStop(cairo_pattern_t* pattern, double offset, Colour c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r / 255, c.g / 255, c.b / 255, alpha);
}

// A colour lifted towards white by `amount` (0..1).
inline Colour Lighter(Colour c, double amount) {
  return {c.r + (255 - c.r) * amount, c.g + (255 - c.g) * amount, c.b + (255 - c.b) * amount};
}

// Frame.
inline constexpr Colour kFrameBrown{124, 80, 40};
inline constexpr Colour kFrameBrownDeep{92, 58, 28};
inline constexpr Colour kFrameBlack{0, 0, 0};
inline constexpr Colour kCaptionGrey{46, 44, 42};
inline constexpr Colour kCaptionTopLine{26, 18, 12};
inline constexpr Colour kCaptionLightLine{176, 138, 86};
inline constexpr Colour kCaptionBodyTop{98, 63, 34};
inline constexpr Colour kCaptionBodyBottom{54, 34, 18};

// Gold of labels and trim.
inline constexpr Colour kGoldPale{255, 238, 176};
inline constexpr Colour kGold{232, 182, 84};
inline constexpr Colour kGoldDeep{168, 110, 36};
inline constexpr Colour kInkBrown{38, 16, 6};

// Launcher buttons.
inline constexpr Colour kRedBright{232, 64, 46};
inline constexpr Colour kRedDeep{146, 22, 16};
inline constexpr Colour kRedOutline{58, 6, 4};
inline constexpr Colour kPlateRedTop{132, 24, 20};
inline constexpr Colour kPlateRedBottom{70, 10, 10};

}  // namespace kavro::artwork
