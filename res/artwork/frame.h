// Sizes and colours of the window frame that the caption buttons must match.
#pragma once

#include "image.h"

namespace kavro::artwork {

inline constexpr int kFramePieceWidth = 6;
inline constexpr int kBorderPieceHeight = 5;
inline constexpr int kCaptionPieceHeight = 27;
// The caption as the window shows it in its normal state, and where the
// buttons sit on it.
inline constexpr int kCaptionHeight = 23;
inline constexpr int kCaptionButtonTop = 3;

// Row `row` of the caption strip bitmap.
Rgb CaptionRowColour(int row);

}  // namespace kavro::artwork
