// The launcher's background picture and the client's icon.
#pragma once

#include "image.h"

namespace kavro::artwork {

Surface DrawLauncherBackground();

// The icon at its resource size (64 pixels), at `size` pixels square, and as
// a scalable picture.
Surface DrawIcon();
Surface DrawIcon(int size);
void WriteIconSvg(const std::filesystem::path& path);

}  // namespace kavro::artwork
