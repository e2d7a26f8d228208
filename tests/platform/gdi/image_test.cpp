/*
 * Exercises the image side of the drawing layer: global memory blocks and the streams over them,
 * loading and drawing images with Gdiplus, decoding DIB bytes into bitmaps, icons, DIB bit round
 * trips and loading from the resource table. A test picture is built as a PixelBuffer, encoded to
 * PNG through cairo, and copied into a fixed global block. It is then opened through a stream the
 * same way the image loader does, drawn into a memory context or DIB section, and read back as
 * pixels. Tests under the Gdiplus_ fixture run between a GdiplusStartup and GdiplusShutdown pair,
 * while the GdiplusStartup test checks what happens outside that pair.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_fixture.h"
#include "platform/gdi/gdiplus.h"
#include "platform/gdi/global_memory.h"
#include "platform/gdi/stream.h"
#include "platform/res/resources.h"

using namespace kavro::gdi::testing;
using kavro::platform::PixelBuffer;

namespace {

// PNG bytes of premultiplied BGRA pixels.
std::vector<BYTE> EncodePng(const PixelBuffer& p) {
  std::vector<BYTE> out;
  // The surface reads p's pixels in place as premultiplied 32-bit ARGB words, so p must stay alive
  // until the surface is destroyed. A stride of width * 4 means rows are packed with no padding.
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p.pixels.data())),
                                          CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
  // Each chunk cairo produces is appended to the vector passed as the closure, so after this call
  // out holds the whole PNG.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<BYTE>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

// A 4 x 2 picture: opaque red, half-transparent green, fully transparent, half blue.
PixelBuffer TestPicture() {
  PixelBuffer p(4, 2);
  for (int y = 0; y < 2; ++y) {
    // Words are 0xAARRGGBB and premultiplied. In the two half-transparent pixels, a colour channel
    // of 0x80 under an alpha of 0x80 means that colour at full strength, half covered.
    p.Row(y)[0] = 0xFFFF0000u;
    p.Row(y)[1] = 0x80008000u;
    p.Row(y)[2] = 0x00000000u;
    p.Row(y)[3] = 0x80000080u;
  }
  return p;
}

// The image loader's steps: a fixed block, a stream that does not own it.
struct LoadedImage {
  // A GMEM_FIXED block's handle is its address, so GlobalLock returns a pointer that can be
  // written at once. The stream is created with FALSE so that releasing it leaves the block alone,
  // and the block is freed only in the destructor. If the stream cannot be created, image stays
  // null.
  explicit LoadedImage(const std::vector<BYTE>& bytes) {
    block = GlobalAlloc(GMEM_FIXED, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    IStream* stream = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(block, FALSE, &stream))) {
      image = new Gdiplus::Image(stream);
      // Only this function's reference to the stream is dropped here. The image was built from the
      // stream and the block stays valid beneath it.
      stream->Release();
    }
    GlobalUnlock(block);
  }
  ~LoadedImage() {
    // The image is deleted before the block is freed, so it never outlives the bytes its stream
    // reads.
    delete image;
    GlobalFree(block);
  }
  HGLOBAL block = nullptr;
  Gdiplus::Image* image = nullptr;
};

// Every test of this fixture runs with the library started. A failed startup aborts the test in
// SetUp, and the token it returns is the one handed back to GdiplusShutdown.
class Gdiplus_ : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }
  ULONG_PTR m_token = 0;
};

// Makes a 32-bit BI_RGB DIB section of w by |h| pixels and zeroes every byte, so each pixel starts
// as fully transparent black. For example, 4 x 2 gives 4 * 4 * 2 = 32 bytes. A positive h makes
// the DIB bottom-up and a negative h makes it top-down; *bits receives the pixel memory.
HBITMAP ZeroedDib(int w, int h, void** bits) {  // h < 0: top-down
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;  // bottom-up, as a layered window's buffer
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(4 * w * std::abs(h));
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
  std::memset(*bits, 0, static_cast<std::size_t>(4 * w * std::abs(h)));
  return dib;
}

}  // namespace

TEST(GlobalMemory, FixedAndMoveableBlocks) {
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 16);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);  // a fixed block's handle is its address
  EXPECT_EQ(GlobalSize(fixed), 16u);
  EXPECT_EQ(static_cast<BYTE*>(fixed)[15], 0);

  // GHND asks for a moveable, zero-initialised block, so its handle is not its address, unlike the
  // fixed block above.
  HGLOBAL moveable = GlobalAlloc(GHND, 4);
  auto* bytes = static_cast<BYTE*>(GlobalLock(moveable));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), moveable);
  std::memcpy(bytes, "abcd", 4);
  // Locking again returns the same address and raises the lock count to two. That is why the first
  // unlock still reports the block as locked and only the second reports it unlocked.
  EXPECT_EQ(GlobalLock(moveable), bytes);
  EXPECT_TRUE(GlobalUnlock(moveable));   // still locked once
  EXPECT_FALSE(GlobalUnlock(moveable));  // now unlocked
  // The block is fully unlocked before it grows. The first four bytes are kept, and GMEM_ZEROINIT
  // zeroes the new ones up to byte 4095, as checked below.
  HGLOBAL grown = GlobalReAlloc(moveable, 4096, GMEM_ZEROINIT);
  EXPECT_EQ(grown, moveable);  // a moveable block keeps its handle
  auto* moved = static_cast<BYTE*>(GlobalLock(grown));
  EXPECT_EQ(std::memcmp(moved, "abcd", 4), 0);
  EXPECT_EQ(moved[4095], 0);
  GlobalUnlock(grown);

  // Without GMEM_MOVEABLE a fixed block cannot be given a new address, so the call fails and fixed
  // stays valid. With GMEM_MOVEABLE the same call succeeds.
  EXPECT_EQ(GlobalReAlloc(fixed, 64, 0), nullptr);  // a fixed block may not move
  HGLOBAL fixedMoved = GlobalReAlloc(fixed, 64, GMEM_MOVEABLE);
  ASSERT_NE(fixedMoved, nullptr);
  EXPECT_EQ(GlobalSize(fixedMoved), 64u);

  // GlobalFree returns null on success and hands the handle back when it refuses.
  EXPECT_EQ(GlobalFree(fixedMoved), nullptr);
  EXPECT_EQ(GlobalFree(grown), nullptr);
  EXPECT_EQ(GlobalFree(grown), grown);  // freed twice: refused
  EXPECT_EQ(GlobalSize(grown), 0u);
  EXPECT_EQ(GlobalLock(grown), nullptr);
}

TEST(Stream, ReadsSeeksAndLeavesTheBlockToItsOwner) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 10);
  std::memcpy(block, "0123456789", 10);
  IStream* stream = nullptr;
  // FALSE leaves the block owned by the caller; the stream only reads it.
  ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(buffer, 4, &read), S_OK);
  EXPECT_EQ(std::string(buffer, read), "0123");
  // Seeking -2 from the end of 10 bytes lands at 8. A read of 8 from there gets only "89" and
  // reports S_FALSE.
  LARGE_INTEGER back{-2};
  ULARGE_INTEGER position;
  EXPECT_EQ(stream->Seek(back, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 8u);
  EXPECT_EQ(stream->Read(buffer, 8, &read), S_FALSE);  // short read at the end
  EXPECT_EQ(std::string(buffer, read), "89");
  // The stream is at 10 after the last read, so moving -20 would land at -10, before the start,
  // and the seek fails.
  LARGE_INTEGER before{-20};
  EXPECT_TRUE(FAILED(stream->Seek(before, STREAM_SEEK_CUR, nullptr)));
  STATSTG stat;
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 10u);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  IUnknown* unknown = nullptr;
  // QueryInterface adds a reference, making two. Releasing it leaves one, and releasing the stream
  // itself brings the count to zero.
  EXPECT_EQ(stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown->Release(), 1u);
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_EQ(GlobalSize(block), 10u);  // still the caller's
  EXPECT_EQ(GlobalFree(block), nullptr);

  // A stream of its own grows with writes and frees its block on release.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ULONG written = 0;
  EXPECT_EQ(stream->Write("hello", 5, &written), S_OK);
  EXPECT_EQ(written, 5u);
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 5u);
  stream->Release();

  // A value that is not a live block is refused with E_INVALIDARG, and the out pointer is set to
  // null.
  EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(0x1234), FALSE, &stream), E_INVALIDARG);
  EXPECT_EQ(stream, nullptr);
}

TEST_F(Gdiplus_, DrawImageIntoAZeroedDibLeavesPremultipliedAlpha) {
  LoadedImage loaded(EncodePng(TestPicture()));
  ASSERT_NE(loaded.image, nullptr);
  EXPECT_EQ(loaded.image->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(loaded.image->GetWidth(), 4u);
  EXPECT_EQ(loaded.image->GetHeight(), 2u);

  void* bits = nullptr;
  HBITMAP dib = ZeroedDib(4, 2, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  {
    Gdiplus::Graphics graphics(dc);
    EXPECT_EQ(graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone), Gdiplus::Ok);
    EXPECT_EQ(graphics.DrawImage(loaded.image, Gdiplus::Rect(0, 0, 4, 2)), Gdiplus::Ok);
  }
  // Bytes in memory: blue, green, red, alpha, premultiplied.
  const auto* px = static_cast<const std::uint32_t*>(bits);
  // Over zeroed pixels, source-over gives src + dst * (1 - alpha) = src, so each stored word
  // equals the PNG's premultiplied source. For example, 0x80008000 over 0 stays 0x80008000, and
  // the transparent pixel leaves 0.
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(px[row * 4 + 0], 0xFFFF0000u);
    EXPECT_EQ(px[row * 4 + 1], 0x80008000u);
    EXPECT_EQ(px[row * 4 + 2], 0x00000000u);
    EXPECT_EQ(px[row * 4 + 3], 0x80000080u);
  }
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}

TEST_F(Gdiplus_, DrawImageScalesIntoTheRectangleOverWhatIsThere) {
  PixelBuffer picture(2, 2, 0xFF0000FFu);  // opaque blue
  picture.Row(0)[0] = 0x00000000u;         // one transparent corner
  LoadedImage loaded(EncodePng(picture));
  MemoryDc dc(12, 12, RGB(255, 255, 255));
  Gdiplus::Graphics graphics(dc);
  // Overflowing the surface by 2 pixels on every side, as an enlarged layer does.
  EXPECT_EQ(graphics.DrawImage(loaded.image, -2, -2, 16, 16), Gdiplus::Ok);
  auto p = dc.Pixels();
  EXPECT_EQ(p.At(11, 11), 0xFF0000FFu);
  EXPECT_EQ(p.At(0, 0), Opaque(RGB(255, 255, 255)));  // the transparent corner shows the white beneath
  EXPECT_EQ(p.At(11, 0), 0xFF0000FFu);
}

TEST_F(Gdiplus_, BottomUpAndTopDownDibsReceiveTheSamePicture) {
  PixelBuffer picture(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 50 << 8 | y * 120);
  picture.Row(0)[4] = 0x40400000u;
  LoadedImage loaded(EncodePng(picture));
  struct Case {
    Gdiplus::Rect rect;
    bool clipped;
  } cases[] = {{{0, 0, 5, 3}, false}, {{1, 2, 9, 7}, false}, {{-3, -2, 16, 13}, true}};
  for (const auto& c : cases) {
    PixelBuffer results[2];
    for (int order = 0; order < 2; ++order) {
      void* bits = nullptr;
      HBITMAP dib = ZeroedDib(10, 9, &bits);
      // Order 0 keeps the bottom-up DIB; order 1 swaps it for a top-down one of the same size.
      if (order == 1) {
        DeleteObject(dib);
        dib = ZeroedDib(10, -9, &bits);  // top-down
      }
      // The context takes over the DIB and deletes it, along with the context, at the end of each
      // pass.
      MemoryDc dc(dib);
      if (c.clipped) {
        HRGN clip = CreateRectRgn(2, 1, 7, 6);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
      }
      // The temporary Graphics is gone by the end of this statement, before the pixels are read.
      EXPECT_EQ(Gdiplus::Graphics(dc).DrawImage(loaded.image, c.rect), Gdiplus::Ok);
      results[order] = dc.Pixels();
    }
    // The same pixels, up to the filter's rounding in one direction or the other.
    for (std::size_t i = 0; i < results[0].pixels.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8) {
        // Each of the four bytes of a pixel is compared on its own. Values may differ by up to 3,
        // but a byte is zero in one surface exactly when it is zero in the other.
        int a = static_cast<int>(results[0].pixels[i] >> shift & 0xFF);
        int b = static_cast<int>(results[1].pixels[i] >> shift & 0xFF);
        ASSERT_LE(std::abs(a - b), 3) << c.rect.X << "," << c.rect.Y << " pixel " << i;
        ASSERT_EQ(a == 0, b == 0) << c.rect.X << "," << c.rect.Y << " pixel " << i;
      }
    EXPECT_NE(CountDifferent(results[0], RECT{0, 0, 10, 9}, 0), 0);
    if (c.clipped) {
      // (1,1) lies left of the clip region, which starts at x = 2, so it stays zeroed.
      EXPECT_EQ(results[0].At(1, 1), 0u);
    }
  }
}

TEST_F(Gdiplus_, AFailedImageHasNoSizeDrawsNothingAndSaysSo) {
  std::vector<BYTE> png = EncodePng(TestPicture());
  // The first half of a valid PNG, and eight bytes that carry a signature but no image data.
  std::vector<BYTE> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<BYTE> garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  for (const auto& bytes : {truncated, garbage}) {
    LoadedImage loaded(bytes);
    EXPECT_NE(loaded.image->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(loaded.image->GetWidth(), 0u);
    // Asked again after GetWidth, the failed image still reports failure, and its size reads as
    // zero.
    EXPECT_NE(loaded.image->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(loaded.image->GetHeight(), 0u);
    void* bits = nullptr;
    HBITMAP dib = ZeroedDib(4, 2, &bits);
    MemoryDc dc(dib);
    Gdiplus::Graphics graphics(dc);
    EXPECT_NE(graphics.DrawImage(loaded.image, 0, 0, 4, 2), Gdiplus::Ok);
    // All eight pixels of the 4 x 2 DIB are still zero after the refused draw.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<std::uint32_t*>(bits)[i], 0u);
  }
  // An image built from a null stream, and drawing a null image, are both reported as
  // InvalidParameter.
  Gdiplus::Image fromNothing(nullptr);
  EXPECT_EQ(fromNothing.GetLastStatus(), Gdiplus::InvalidParameter);
  MemoryDc dc(2, 2);
  EXPECT_EQ(Gdiplus::Graphics(dc).DrawImage(nullptr, 0, 0, 2, 2), Gdiplus::InvalidParameter);
}

TEST(GdiplusStartup, ImagesNeedTheLibraryStarted) {
  std::vector<BYTE> png = EncodePng(TestPicture());
  // This test has no fixture, so this image is loaded before any startup and reports
  // GdiplusNotInitialized with no size.
  LoadedImage before(png);
  EXPECT_EQ(before.image->GetLastStatus(), Gdiplus::GdiplusNotInitialized);
  EXPECT_EQ(before.image->GetWidth(), 0u);

  ULONG_PTR token = 0;
  // Version 2 is refused; the default input is accepted and returns a nonzero token.
  Gdiplus::GdiplusStartupInput wrongVersion(2);
  EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &wrongVersion, nullptr), Gdiplus::UnsupportedGdiplusVersion);
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartupOutput output;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, &output), Gdiplus::Ok);
  EXPECT_NE(token, 0u);
  LoadedImage during(png);
  EXPECT_EQ(during.image->GetLastStatus(), Gdiplus::Ok);
  // After shutdown, even an image loaded while the library was running can no longer be drawn.
  Gdiplus::GdiplusShutdown(token);
  MemoryDc dc(4, 2);
  EXPECT_EQ(Gdiplus::Graphics(dc).DrawImage(during.image, 0, 0, 4, 2), Gdiplus::GdiplusNotInitialized);
}

TEST(DibBytes, DecodesResourceBitmapsOfEveryDepth) {
  // A 3 x 2 bitmap, bottom-up: the last row in the bytes is the top row.
  auto header = [](int bits, int colours) {
    // Builds a 40-byte BITMAPINFOHEADER for a 3 x 2 picture, with colours giving the palette
    // entries that follow it. Each pixel row is padded to 4 bytes. At 24 bits a row takes 9 bytes
    // plus 3 of padding; at 8 bits, 3 plus 1; at 4 bits, three nibbles take 2 bytes plus 2 of
    // padding.
    BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = 3;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biClrUsed = static_cast<DWORD>(colours);
    std::vector<BYTE> out(40);
    std::memcpy(out.data(), &h, 40);
    return out;
  };
  auto append = [](std::vector<BYTE> v, std::initializer_list<BYTE> more) {
    v.insert(v.end(), more);
    return v;
  };
  // Top row: red, green, blue; bottom row: white, black, grey.
  std::vector<BYTE> bmp24 = append(header(24, 0), {255, 255, 255, 0, 0,   0, 128, 128, 128, 0, 0, 0,  //
                                                   0,   0,   255, 0, 255, 0, 255, 0,   0,   0, 0, 0});
  std::vector<BYTE> bmp8 = append(header(8, 6), {0,   0,   255, 0, 0, 255, 0, 0, 255, 0,   0,   0,  // palette
                                                 255, 255, 255, 0, 0, 0,   0, 0, 128, 128, 128, 0,  //
                                                 3,   4,   5,   0, 0, 1,   2, 0});
  std::vector<BYTE> bmp4 = append(header(4, 6), {0,    0,    255, 0, 0,    255,  0, 0, 255, 0,   0,   0,  //
                                                 255,  255,  255, 0, 0,    0,    0, 0, 128, 128, 128, 0,  //
                                                 0x34, 0x50, 0,   0, 0x01, 0x20, 0, 0});
  // Expected colours are 0xAARRGGBB with the top row first. Every decoded pixel comes out opaque,
  // whatever the depth.
  std::uint32_t expected[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u}};
  for (const auto* bytes : {&bmp24, &bmp8, &bmp4}) {
    HBITMAP bitmap = kavro::gdi::CreateBitmapFromDibBytes(*bytes);
    ASSERT_NE(bitmap, nullptr);
    PixelBuffer p;
    kavro::gdi::ReadBitmapPixels(bitmap, p);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(p.At(x, y), expected[y][x]) << bytes->size() << " at " << x << "," << y;
    DeleteObject(bitmap);
  }
  // Short of one byte, a lying header, a compressed bitmap: refused.
  std::vector<BYTE> truncated(bmp24.begin(), bmp24.end() - 1);
  std::vector<BYTE> huge = bmp24;
  // Bytes 4 to 6 are the low bytes of biWidth, which makes the header claim far more pixel bytes
  // than follow.
  huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF;  // width 16 million
  std::vector<BYTE> compressed = bmp24;
  // Offset 16 is biCompression in the header's layout; any nonzero value here is refused.
  compressed[16] = 1;
  for (const auto* bad : {&truncated, &huge, &compressed})
    EXPECT_EQ(kavro::gdi::CreateBitmapFromDibBytes(*bad), nullptr);
  EXPECT_EQ(kavro::gdi::CreateBitmapFromDibBytes({}), nullptr);
}

TEST(Icon, DrawsSourceOverAtItsOwnOrAGivenSize) {
  PixelBuffer pixels(2, 2, 0xFF00FF00u);
  pixels.Row(0)[0] = 0;            // transparent
  pixels.Row(0)[1] = 0x80000080u;  // half blue, premultiplied
  HICON icon = kavro::gdi::CreateIconFromPixels(pixels);
  MemoryDc dc(8, 8, RGB(255, 0, 0));
  // Drawn at its own 2 x 2 size at (1,1). Surface (1,1) is the transparent icon pixel, so the red
  // shows. Surface (2,1) is half blue over red: red 255 * (1 - 128/255) = 127, blue 128. Surface
  // (3,3) lies outside the icon.
  ASSERT_TRUE(DrawIconEx(dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  auto p = dc.Pixels();
  EXPECT_EQ(p.At(1, 1), Opaque(RGB(255, 0, 0)));
  EXPECT_EQ(p.At(2, 1), Opaque(RGB(127, 0, 128)));  // half blue over red
  EXPECT_EQ(p.At(2, 2), Opaque(RGB(0, 255, 0)));
  EXPECT_EQ(p.At(3, 3), Opaque(RGB(255, 0, 0)));
  // At 4 x 4 from (0,4), each icon pixel covers 2 x 2, so (3,7) maps to icon pixel (1,1), which is
  // green.
  ASSERT_TRUE(DrawIconEx(dc, 0, 4, icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dc.At(3, 7), Opaque(RGB(0, 255, 0)));
  EXPECT_TRUE(DrawIconEx(dc, -(1 << 30), 0, icon, 0x7FFFFFFF, 0x7FFFFFFF, 0, nullptr, DI_NORMAL));  // no overflow
  PixelBuffer huge;
  // A 1,048,576-square read would need 2^40 pixels and is refused.
  EXPECT_FALSE(kavro::gdi::ReadPixels(dc, RECT{0, 0, 1 << 20, 1 << 20}, huge));
  EXPECT_TRUE(DestroyIcon(icon));
  // A second destroy fails, and drawing the destroyed handle fails.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));

  std::vector<BYTE> png = EncodePng(pixels);
  HICON fromPng = kavro::gdi::CreateIconFromPng(png);
  ASSERT_NE(fromPng, nullptr);
  MemoryDc large(40, 40, RGB(255, 0, 0));
  // Stretched by 16 to 32 x 32. (5,5) maps to the transparent pixel, (30,30) to green, and (35,35)
  // lies beyond the icon.
  EXPECT_TRUE(DrawIcon(large, 0, 0, fromPng));  // the default size: 32 x 32
  EXPECT_EQ(large.At(5, 5), Opaque(RGB(255, 0, 0)));
  EXPECT_EQ(large.At(30, 30), Opaque(RGB(0, 255, 0)));
  EXPECT_EQ(large.At(35, 35), Opaque(RGB(255, 0, 0)));
  DestroyIcon(fromPng);
}

TEST(Icon, FromColourAndMaskBitmaps) {
  // A colour bitmap without alpha: the mask decides (black shows the colour).
  MemoryDc color(2, 1, RGB(0, 0, 255));
  MemoryDc mask(2, 1, RGB(0, 0, 0));
  // The mask is black at x = 0 and white at x = 1. The colour shows at 0, and the red background
  // shows through at 1.
  mask.Set(1, 0, RGB(255, 255, 255));
  ICONINFO info;
  info.hbmColor = color.bitmap();
  info.hbmMask = mask.bitmap();
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  MemoryDc dc(2, 1, RGB(255, 0, 0));
  DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(dc.At(0, 0), Opaque(RGB(0, 0, 255)));
  EXPECT_EQ(dc.At(1, 0), Opaque(RGB(255, 0, 0)));
  DestroyIcon(icon);
  // Without a colour bitmap, this mask is refused.
  info.hbmColor = nullptr;
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);
}

TEST(DibBits, GetDIBitsAndCreateDIBitmapRoundTrip) {
  MemoryDc source(3, 2);
  source.Set(0, 0, RGB(1, 2, 3));
  source.Set(2, 1, RGB(4, 5, 6));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no bits buffer, the call only fills in the header, including the bitmap's width and
  // height.
  ASSERT_TRUE(GetDIBits(source, source.bitmap(), 0, 2, nullptr, &info, DIB_RGB_COLORS));
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  info.bmiHeader.biBitCount = 24;  // ask for bottom-up 24-bit rows
  // A 24-bit row of 3 pixels is 9 bytes padded to 12. Rows come bottom-up, so row y = 1 fills
  // bytes 0 to 11 and row y = 0 fills bytes 12 to 23.
  std::vector<BYTE> rows(12 * 2);
  EXPECT_EQ(GetDIBits(source, source.bitmap(), 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[12], 3);  // the top row comes second
  // Pixel 2 of row y = 1 starts at byte 6 and is stored blue, green, red, so byte 8 is its red
  // value, 4.
  EXPECT_EQ(rows[8], 4);   // blue... of pixel (2, 1), red last
  // CBM_INIT fills the new bitmap from the rows just read, so its pixels must equal the source's
  // exactly.
  HBITMAP copy = CreateDIBitmap(source, &info.bmiHeader, CBM_INIT, rows.data(), &info, DIB_RGB_COLORS);
  ASSERT_NE(copy, nullptr);
  PixelBuffer a = source.Pixels(), b;
  kavro::gdi::ReadBitmapPixels(copy, b);
  EXPECT_EQ(a.pixels, b.pixels);
  DeleteObject(copy);
}

TEST(Resources, BitmapsAndIconsComeFromTheResourceTable) {
  HBITMAP piece = LoadBitmapW(nullptr, MAKEINTRESOURCEW(142));
  ASSERT_NE(piece, nullptr);
  BITMAP info{};
  GetObjectW(piece, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 5);
  EXPECT_EQ(info.bmBitsPixel, 32);
  DeleteObject(piece);
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
  EXPECT_NE(icon, nullptr);
  DestroyIcon(icon);
  // An identifier absent from the table gives null for both bitmaps and icons.
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
}
