/*
 * Keeps a count of library starts, loads images, and draws them into device contexts. An Image
 * reads its whole stream at construction, then decodes the PNG on a separate async task; every
 * accessor goes through Finish, which waits for that task and takes its result exactly once.
 * Graphics::Draw checks the start count, then the image's load status, then hands the
 * premultiplied pixels to DrawPictureOver. Both classes record each call's outcome in
 * m_lastStatus.
 */
#include "platform/gdi/gdiplus.h"

#include <future>
#include <system_error>
#include <vector>

#include "platform/gdi/compose.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

namespace Gdiplus {

namespace {

// Counts startups not yet matched by a shutdown; anything built while it is 0 fails with
// GdiplusNotInitialized.
int g_starts = 0;
// Tokens start at 1, so 0 is never handed out, and GdiplusShutdown ignores it.
ULONG_PTR g_nextToken = 1;

// Reads the rest of a stream; false when it cannot be read.
bool ReadAll(IStream* stream, std::vector<BYTE>& out) {
  STATSTG stat;
  LARGE_INTEGER zero;
  ULARGE_INTEGER position;
  // The size is only a reserve hint: if Stat or Seek fails, reading still goes on without it.
  if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &position)) &&
      stat.cbSize.QuadPart >= position.QuadPart)
    out.reserve(static_cast<std::size_t>(stat.cbSize.QuadPart - position.QuadPart));
  BYTE chunk[64 * 1024];
  for (;;) {
    ULONG read = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
    if (FAILED(hr)) return false;
    out.insert(out.end(), chunk, chunk + read);
    // A short read is taken as the end, so a stream whose size is an exact multiple of 64 KiB
    // costs one more Read that returns 0 bytes.
    if (read < sizeof chunk) return true;
  }
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (output) *output = GdiplusStartupOutput{};
  ++g_starts;
  *token = g_nextToken++;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  // Any nonzero token counts, and the count never drops below zero.
  if (token != 0 && g_starts > 0) --g_starts;
}

Image::Image(IStream* stream, BOOL) {
  if (g_starts == 0) {
    m_loadStatus = GdiplusNotInitialized;
  } else if (!stream) {
    m_loadStatus = InvalidParameter;
  } else if (std::vector<BYTE> bytes; !ReadAll(stream, bytes)) {
    m_loadStatus = Win32Error;
  } else {
    // Holding the bytes behind a shared pointer keeps the lambda copyable and cheap to copy.
    // std::async is given a copy, so decode is still intact for the deferred retry.
    auto decode = [png = std::make_shared<const std::vector<BYTE>>(std::move(bytes))] {
      kavro::platform::PixelBuffer pixels;
      // A failed decode yields empty pixels, which Finish turns into UnknownImageFormat.
      if (!kavro::gdi::DecodePng(*png, pixels)) pixels = {};
      return pixels;
    };
    try {
      m_decoding = std::async(std::launch::async, decode);
    } catch (const std::system_error&) {
      m_decoding = std::async(std::launch::deferred, decode);  // no thread to be had: decoded when first needed
    }
    // Returning here skips the status copy: both statuses stay GenericError until Finish sets
    // them.
    return;
  }
  m_lastStatus = m_loadStatus;
}

Image::~Image() = default;

void Image::Finish() const {
  // After get() the future is no longer valid, so the result is taken once and later calls return
  // at once; this is also the path when no decoding started.
  if (!m_decoding.valid()) return;
  m_pixels = m_decoding.get();
  m_loadStatus = m_pixels.pixels.empty() ? UnknownImageFormat : Ok;
  m_lastStatus = m_loadStatus;
}

UINT Image::GetWidth() {
  // An unloaded image reports InvalidParameter and a size of 0, since m_pixels is never filled.
  SetStatus(Loaded() ? Ok : InvalidParameter);
  return static_cast<UINT>(m_pixels.width);
}

UINT Image::GetHeight() {
  SetStatus(Loaded() ? Ok : InvalidParameter);
  return static_cast<UINT>(m_pixels.height);
}

Graphics::Graphics(HDC hdc) : m_hdc(hdc) {
  if (g_starts == 0)
    m_lastStatus = GdiplusNotInitialized;
  else if (!kavro::gdi::detail::FindDc(hdc))
    m_lastStatus = InvalidParameter;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  // Values outside Default..AntiAlias8x8 leave the mode as it was.
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return SetStatus(InvalidParameter);
  m_smoothing = mode;
  return SetStatus(Ok);
}

Status Graphics::Draw(Image* image, double x, double y, double width, double height) {
  if (g_starts == 0) return SetStatus(GdiplusNotInitialized);
  if (!image || !image->Loaded()) {
    // The failure is recorded on the image as well as on the Graphics.
    if (image) image->SetStatus(InvalidParameter);
    return SetStatus(InvalidParameter);
  }
  if (!kavro::gdi::detail::DrawPictureOver(m_hdc, image->Pixels(), x, y, width, height))
    return SetStatus(InvalidParameter);
  return SetStatus(Ok);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return Draw(image, x, y, width, height);
}
Status Graphics::DrawImage(Image* image, const Rect& rect) {
  return Draw(image, rect.X, rect.Y, rect.Width, rect.Height);
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  return Draw(image, x, y, width, height);
}
Status Graphics::DrawImage(Image* image, const RectF& rect) {
  return Draw(image, rect.X, rect.Y, rect.Width, rect.Height);
}
Status Graphics::DrawImage(Image* image, INT x, INT y) {
  // An unloaded image still goes through Draw, so it gets the same status handling as the other
  // overloads.
  if (!image || !image->Loaded()) return Draw(image, x, y, 0, 0);
  return Draw(image, x, y, image->Pixels().width, image->Pixels().height);
}

}  // namespace Gdiplus
