// UpdateLayeredWindow: a layered window's whole picture handed over at once
// from a memory context, with per-pixel alpha or a colour key.
#pragma once

#include "platform/gdi/gdi_types.h"

// Moves the window to `dst_point` (screen) and resizes it to `size` where they
// are given, then copies `size` pixels of `src` from `src_point` (default
// (0, 0)) into the window's pixels:
//   ULW_ALPHA     premultiplied pixels kept as they are (without AC_SRC_ALPHA
//                 in `blend` they count as opaque); a SourceConstantAlpha
//                 below 255 scales them
//   ULW_COLORKEY  pixels of exactly `key` become fully transparent
//   ULW_OPAQUE    every pixel opaque (also when no flag is given)
// The window then has per-pixel alpha: alpha-0 pixels show what lies beneath
// and let the mouse through. Without `src` only the position and size change.
// FALSE, with nothing changed, for a window without WS_EX_LAYERED, unknown
// flags, ULW_ALPHA without `blend`, a size that is not positive, or a source
// that is not a device context or is too large to read.
BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, POINT* dst_point, SIZE* size, HDC src, POINT* src_point, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags);
