// The skinned game window's frame pieces and caption buttons, and the
// launcher's image buttons.
#pragma once

#include <vector>

#include "image.h"

namespace kavro::artwork {

struct NamedBitmap {
  int id;
  Image24 image;
};

std::vector<NamedBitmap> DrawFramePieces();
std::vector<NamedBitmap> DrawCaptionButtons();
std::vector<NamedBitmap> DrawLauncherButtons();

}  // namespace kavro::artwork
