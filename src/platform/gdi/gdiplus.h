// Images in the manner of the platform's image library: PNG decoding from a
// stream and scaled drawing into a device context. Objects record the status
// of their last call; an image that failed to load has no size and draws
// nothing.
#pragma once

#include <future>
#include <memory>

#include "platform/core/pixel_buffer.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/stream.h"

namespace Gdiplus {

using REAL = float;
using UINT32 = std::uint32_t;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5,
};

struct GdiplusStartupInput {
  GdiplusStartupInput(UINT32 version = 1, void* debugCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                      BOOL suppressExternalCodecs = FALSE)
      : GdiplusVersion(version),
        DebugEventCallback(debugCallback),
        SuppressBackgroundThread(suppressBackgroundThread),
        SuppressExternalCodecs(suppressExternalCodecs) {}
  UINT32 GdiplusVersion;
  void* DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;
};

struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Starts the library for this process (version 1 only); each successful
// start needs its shutdown. Images made before the start or after the last
// shutdown fail with GdiplusNotInitialized.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

struct Rect {
  Rect() = default;
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
};

struct RectF {
  RectF() = default;
  RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
  REAL X = 0;
  REAL Y = 0;
  REAL Width = 0;
  REAL Height = 0;
};

class Image {
 public:
  // Reads the stream from its current position to its end and decodes it.
  // The decoding runs on the library's own thread, so that the caller goes
  // on meanwhile; whatever looks at the image waits for it to finish.
  explicit Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE) {
    return new Image(stream, useEmbeddedColorManagement);
  }
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  UINT GetWidth();
  UINT GetHeight();
  Status GetLastStatus() const {
    Finish();
    return m_lastStatus;
  }

  // Decoded pixels, premultiplied BGRA; empty after a failed load.
  const kavro::platform::PixelBuffer& Pixels() const {
    Finish();
    return m_pixels;
  }

 private:
  friend class Graphics;
  Status SetStatus(Status s) { return m_lastStatus = s; }
  bool Loaded() const {
    Finish();
    return m_loadStatus == Ok;
  }
  // Takes the decoding's result once it is there.
  void Finish() const;

  mutable std::future<kavro::platform::PixelBuffer> m_decoding;
  mutable kavro::platform::PixelBuffer m_pixels;
  mutable Status m_loadStatus = GenericError;
  mutable Status m_lastStatus = GenericError;
};

class Graphics {
 public:
  // Draws into the context's surface (its selected bitmap for a memory context).
  explicit Graphics(HDC hdc);
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  ~Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status GetLastStatus() const { return m_lastStatus; }

  // Scales the whole image into the rectangle, composed source-over.
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const Rect& rect);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const RectF& rect);
  // At the image's own size.
  Status DrawImage(Image* image, INT x, INT y);

 private:
  Status Draw(Image* image, double x, double y, double width, double height);
  Status SetStatus(Status s) { return m_lastStatus = s; }

  HDC m_hdc;
  SmoothingMode m_smoothing = SmoothingModeDefault;
  Status m_lastStatus = Ok;
};

}  // namespace Gdiplus
