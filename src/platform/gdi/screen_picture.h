// The picture of the whole screen as the window manager has it: what tests
// and debugging look at, composed by the rules the presenter shows windows by.
#pragma once

#include <filesystem>

#include "platform/core/pixel_buffer.h"
#include "platform/core/types.h"

namespace kavro::gdi {

// The colour of the screen where no window is.
inline constexpr COLORREF kDesktopColor = RGB(0, 64, 96);

// A top-level window as the screen shows it, window-rectangle sized: its own
// pixels with its visible descendants' composed source-over (bottom-most
// first, each clipped to its parent's client area), then its layering:
// without per-pixel alpha every pixel is opaque; colour-key pixels become
// fully transparent; a constant alpha below 255 scales every pixel.
platform::PixelBuffer ComposeWindowPicture(HWND hwnd);
// The same into `into`, whose storage is reused when the size is the same: a
// window composed again and again costs no fresh memory each time.
void ComposeWindowPicture(HWND hwnd, platform::PixelBuffer& into);

// The screen (Screen() sized, opaque): the desktop colour, then every visible
// top-level window that is not minimised, bottom to top, composed
// source-over at its window rectangle; parts off the screen are cut off.
platform::PixelBuffer ComposeScreen();

// ComposeScreen written as a PNG file.
bool WriteScreenPng(const std::filesystem::path& path);

}  // namespace kavro::gdi
