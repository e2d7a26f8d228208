// Draws all of the client's artwork into the given res/ folder:
//   bitmaps/<id>.bmp  the skin bitmaps (24-bit)
//   png/185.png       the launcher's background (RGBA)
//   icons/128.png     the client's icon (RGBA)
//   desktop/icons/    the icon for the desktop's icon theme: <size>.png at the
//                     theme's usual sizes besides the resource's 64, and
//                     kavro.svg
// The output depends only on this program and the fonts, so running it again
// gives the same files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "background.h"
#include "skin.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RES_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path res = argv[1];
  try {
    using namespace kavro::artwork;
    int count = 0;
    for (auto&& group : {DrawFramePieces(), DrawCaptionButtons(), DrawLauncherButtons()}) {
      for (const auto& bitmap : group) {
        WriteBmp(res / "bitmaps" / (std::to_string(bitmap.id) + ".bmp"), bitmap.image);
        ++count;
      }
    }
    WritePng(res / "png" / "185.png", DrawLauncherBackground().get());
    WritePng(res / "icons" / "128.png", DrawIcon().get());
    for (int size : {16, 22, 24, 32, 48, 128, 256}) {
      WritePng(res / "desktop" / "icons" / (std::to_string(size) + ".png"), DrawIcon(size).get());
    }
    WriteIconSvg(res / "desktop" / "icons" / "kavro.svg");
    std::printf("wrote %d bitmaps, the background and the icons under %s\n", count, res.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
