// Drawing helpers of the image button: a region from a bitmap's opaque
// pixels, and whole-bitmap copies with and without a transparent colour.
#pragma once

#include "platform/gdi/gdi.h"

// The opaque shape of `bitmap`: every pixel whose colour is not exactly
// RGB(92, 92, 92) (the skins' key colour), as one-pixel-high runs in bitmap
// coordinates. An all-key bitmap gives an empty region; null for no bitmap or
// when no context can be made. The caller owns the region.
HRGN CreateRegionFromBitmap(HBITMAP bitmap);

// Copies the whole bitmap at its own size to (x, y).
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
// The same, leaving out the pixels of colour `key`.
void DrawBitmapTransparent(HDC dc, HBITMAP bitmap, COLORREF key, int x, int y);
