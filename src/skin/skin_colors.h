// Colours and resources shared by the skinned windows.
#pragma once

#include "platform/core/types.h"

namespace kavro::skin {

// Pixels of this colour are see-through: the background of colour-keyed
// dialogs and the transparent parts of the image buttons' bitmaps.
inline constexpr COLORREF kKeyColor = RGB(92, 92, 92);

// The translucent background picture: a PNG with alpha in the resources.
inline constexpr UINT kBackgroundImageId = 185;
inline constexpr char16_t kBackgroundImageType[] = u"PNG";

}  // namespace kavro::skin
