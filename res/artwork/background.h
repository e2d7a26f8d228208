// The launcher's background picture and the client's icon.
#pragma once

#include "image.h"

namespace kavro::artwork {

Surface DrawLauncherBackground();
Surface DrawIcon();

}  // namespace kavro::artwork
