// Records and constants of the drawing interface: bitmaps and device-
// independent bitmap headers, fonts, regions, icons, raster operations, stock
// objects and device capabilities. Names and values follow the public platform
// documentation.
#pragma once

#include "platform/core/types.h"

using FLOAT = float;
using LPSIZE = SIZE*;

// Bitmaps.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};

struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
// The asserted 40 bytes are four bytes for biSize, then 4+4 for the sizes, 2+2 for planes and bit
// count, and six four-byte fields. That comes to exactly 40, so the record has no padding and
// matches the documented header byte for byte.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The field order blue, green, red, reserved is the same byte order in which a 32-bit pixel read
// as 0xAARRGGBB lies in little-endian memory.
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Declared with one entry only: a caller allocates the header plus as many colour entries as the
  // format needs and indexes past the first.
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

// BI_RGB means uncompressed pixels; BI_BITFIELDS means colour masks follow the header in
// bmiColors.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;
// CBM_INIT is a flag, not a count: it asks that the new bitmap be filled from the given bits.
inline constexpr DWORD CBM_INIT = 0x04;

// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Stretching modes.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
// Each stretching mode has two names with the same value, so either name can be passed.
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// CLR_INVALID has all bits set, so it can never equal a colour built from three channels, whose
// high byte is zero; CreateSolidBrush and CreatePen clear that byte.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// HOLLOW_BRUSH is an alias of NULL_BRUSH; GetStockObject gives index 5 a brush marked hollow,
// which GetObjectW reports as BS_NULL.
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
// Stock indices 9 and 15 have no constant here, and GetStockObject returns null for both.
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Object types (GetObjectType, GetCurrentObject).
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
// GetObjectType returns OBJ_MEMDC rather than OBJ_DC for a memory context, and returns 0 for
// icons.
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_REGION = 8;
inline constexpr UINT OBJ_MEMDC = 10;

// Device capabilities.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// Pens.
inline constexpr int PS_SOLID = 0;
// CreatePen accepts only these two styles and returns null for any other.
inline constexpr int PS_NULL = 5;

// Regions.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = ERROR;
// These combine modes are a different set from the results NULLREGION to COMPLEXREGION, though
// some values overlap.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
inline constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
  DWORD dwSize = 0;
  DWORD iType = 0;
  DWORD nCount = 0;
  DWORD nRgnSize = 0;
  // With four DWORDs (16 bytes) and a RECT of four LONGs (16 bytes), the asserted 32 bytes leave
  // no room for padding.
  RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

struct RGNDATA {
  RGNDATAHEADER rdh;
  // A variable-length tail: nCount rectangles of nRgnSize bytes in all follow the header in one
  // allocation.
  char Buffer[1];
};
using LPRGNDATA = RGNDATA*;

struct XFORM {
  // The defaults make an identity transform: x' = x*eM11 + y*eM21 + eDx gives x' = x.
  FLOAT eM11 = 1;
  FLOAT eM12 = 0;
  FLOAT eM21 = 0;
  FLOAT eM22 = 1;
  FLOAT eDx = 0;
  FLOAT eDy = 0;
};

// Fonts.
inline constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
  // A negative height asks for the character height and a positive one for the cell height;
  // DEFAULT_GUI_FONT is created with -11.
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  // StockFont copies at most LF_FACESIZE - 1 characters, so the final element always stays zero as
  // the terminator.
  WCHAR lfFaceName[LF_FACESIZE] = {};
};
using LPLOGFONTW = LOGFONTW*;

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_SWISS = 0x20;

// Icons.
struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  // CreateIconIndirect reads only the two bitmaps here: colour is required, and the mask is
  // optional.
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
};
using PICONINFO = ICONINFO*;

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
// DI_NORMAL is DI_MASK | DI_IMAGE; DrawIconEx draws the picture only when the DI_IMAGE bit is set.
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
// With this flag, a zero width or height passed to DrawIconEx becomes 32 rather than the icon's
// own size.
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// Logical brushes and pens (GetObjectW).
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  // GetObjectW always leaves lbHatch at 0, because only solid and hollow brushes exist.
  ULONG_PTR lbHatch = 0;
};

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  // GetObjectW puts the pen width in x and leaves y at 0.
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

// Alpha blending (AlphaBlend, layered windows).
struct BLENDFUNCTION {
  BYTE BlendOp = 0;
  BYTE BlendFlags = 0;
  // At 255, UpdateLayeredWindow does no constant scaling; any lower value scales every channel.
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};
using PBLENDFUNCTION = BLENDFUNCTION*;

inline constexpr BYTE AC_SRC_OVER = 0x00;
// AC_SRC_ALPHA makes UpdateLayeredWindow keep the source alpha; without it, pixels are forced
// opaque.
inline constexpr BYTE AC_SRC_ALPHA = 0x01;
