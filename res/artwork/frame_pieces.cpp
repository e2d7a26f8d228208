// The frame of the skinned game window: eight small pieces that the window
// stretches along its caption and borders.
#include <cmath>

#include "frame.h"
#include "palette.h"
#include "skin.h"

namespace kavro::artwork {

namespace {

Rgb ToRgb(Colour c) {
  return {static_cast<std::uint8_t>(std::lround(c.r)), static_cast<std::uint8_t>(std::lround(c.g)),
          static_cast<std::uint8_t>(std::lround(c.b))};
}

Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Image24 Filled(int width, int height, Rgb colour) {
  return {width, height, std::vector<Rgb>(static_cast<size_t>(width) * height, colour)};
}

Image24 Mirrored(const Image24& image) {
  Image24 out = image;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.at(x, y) = image.at(image.width - 1 - x, y);
  return out;
}

// The caption strip: dark top line, light line, a brown body darkening
// downwards, three black rows.
Image24 CaptionStrip(bool brown_right_edge) {
  Image24 image = Filled(kFramePieceWidth, kCaptionPieceHeight, {});
  for (int y = 0; y < kCaptionPieceHeight; ++y)
    for (int x = 0; x < kFramePieceWidth; ++x) image.at(x, y) = CaptionRowColour(y);
  if (brown_right_edge)
    for (int y = 1; y < kCaptionPieceHeight; ++y) image.at(kFramePieceWidth - 1, y) = ToRgb(kFrameBrown);
  return image;
}

// A side border: two brown columns outside (the outermost the lighter), black inside.
Image24 LeftBorder() {
  Image24 image = Filled(kFramePieceWidth, kBorderPieceHeight, ToRgb(kFrameBlack));
  for (int y = 0; y < kBorderPieceHeight; ++y) {
    image.at(0, y) = ToRgb(kFrameBrown);
    image.at(1, y) = ToRgb(kFrameBrownDeep);
  }
  return image;
}

// The bottom border: black rows above two brown rows (the outermost the lighter).
Image24 BottomBorder() {
  Image24 image = Filled(kFramePieceWidth, kBorderPieceHeight, ToRgb(kFrameBlack));
  for (int x = 0; x < kFramePieceWidth; ++x) {
    image.at(x, kBorderPieceHeight - 2) = ToRgb(kFrameBrownDeep);
    image.at(x, kBorderPieceHeight - 1) = ToRgb(kFrameBrown);
  }
  return image;
}

// The bottom-left corner joins the left border's brown columns to the bottom rows.
Image24 BottomLeftCorner() {
  Image24 image = BottomBorder();
  for (int y = 0; y < kBorderPieceHeight; ++y) {
    image.at(0, y) = ToRgb(kFrameBrown);
    if (y < kBorderPieceHeight - 1) image.at(1, y) = ToRgb(kFrameBrownDeep);
  }
  return image;
}

}  // namespace

Rgb CaptionRowColour(int row) {
  if (row == 0) return ToRgb(kCaptionTopLine);
  if (row == 1) return ToRgb(kCaptionLightLine);
  if (row >= kCaptionPieceHeight - 3) return ToRgb(kFrameBlack);
  const double t = (row - 2) / double(kCaptionPieceHeight - 3 - 2 - 1);
  return ToRgb(Mix(kCaptionBodyTop, kCaptionBodyBottom, t));
}

std::vector<NamedBitmap> DrawFramePieces() {
  std::vector<NamedBitmap> pieces;
  pieces.push_back({142, Filled(kFramePieceWidth, kBorderPieceHeight, ToRgb(kCaptionGrey))});
  pieces.push_back({143, CaptionStrip(false)});
  pieces.push_back({144, CaptionStrip(true)});
  pieces.push_back({140, LeftBorder()});
  pieces.push_back({141, Mirrored(LeftBorder())});
  pieces.push_back({137, BottomLeftCorner()});
  pieces.push_back({138, BottomBorder()});
  pieces.push_back({139, Mirrored(BottomLeftCorner())});
  return pieces;
}

}  // namespace kavro::artwork
