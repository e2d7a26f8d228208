// Layered windows on the screen: UpdateLayeredWindow with per-pixel alpha, a
// constant alpha and a colour key; colour-keyed windows from
// SetLayeredWindowAttributes; what the composed picture shows and where a
// press goes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/window_styles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/layered_window.h"
#include "platform/gdi/window_test_fixture.h"

namespace kavro::gdi::testing {
namespace {

// kLower is the colour of the lower window set up by the fixture; kKey is the colour key used with
// ULW_COLORKEY.
constexpr COLORREF kLower = RGB(0, 0, 200);
constexpr COLORREF kKey = RGB(92, 92, 92);
constexpr RECT kEverywhere{-1000, -1000, 5000, 5000};

// A 32-bit top-down DIB section in a memory context, filled by rows of pixels.
class Dib {
 public:
  // The negative height makes the rows top-down, so m_bits[y * m_width + x] is pixel (x, y)
  // counted from the top-left corner.
  Dib(int width, int height) : m_width(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The previous object is kept so the destructor can select it back before deleting the bitmap,
    // since a bitmap still selected into a context should not be deleted.
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_previous = SelectObject(m_dc, m_bitmap);
  }
  ~Dib() {
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  // The conversion lets a Dib be passed wherever an HDC is expected, as UpdateLayeredWindow's
  // source context.
  operator HDC() const { return m_dc; }  // NOLINT
  // Premultiplied pixels in columns [x0, x1) of every row.
  void Columns(int x0, int x1, std::uint32_t pixel, int height) {
    // Precondition: x1 must be at most the width and height at most the rows given to the
    // constructor; nothing checks this.
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x1; ++x) m_bits[y * m_width + x] = pixel;
  }

 private:
  // Row stride in pixels; 32-bit rows carry no padding, so the width suffices.
  int m_width;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  std::uint32_t* m_bits = nullptr;
};

class LayeredTest : public WindowDcTest {
 protected:
  void SetUp() override {
    WindowDcTest::SetUp();
    m_lower = Make(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    HDC dc = GetDC(m_lower);
    Fill(dc, kEverywhere, kLower);
    ReleaseDC(m_lower, dc);
    // Every window that receives WM_LBUTTONDOWN is recorded in order; returning false keeps
    // default processing, so the press still activates the window.
    Answer() = [this](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
      if (msg == WM_LBUTTONDOWN) m_pressed.push_back(h);
      return false;
    };
  }
  // The window a press at `pt` reaches, with `top` raised first (a press on
  // the lower window activates it and brings it to the front).
  HWND PressAt(POINT pt, HWND top) {
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Clearing first means only this press is counted; front() is the first window that the press
    // reached.
    m_pressed.clear();
    platform::InjectMouseDown(pt);
    platform::InjectMouseUp(pt);
    // Injected input reaches the Answer hook only once messages are pumped, so m_pressed is read
    // after this call.
    platform::PumpMessages();
    return m_pressed.empty() ? nullptr : m_pressed.front();
  }

  HWND m_lower = nullptr;
  std::vector<HWND> m_pressed;
};

TEST_F(LayeredTest, PerPixelAlphaBlendsOverTheLowerWindowAndLetsAlphaZeroThrough) {
  // The window is made at (500,500) and 10x10; UpdateLayeredWindow moves it to (20,30) and resizes
  // it to 90x40, as the rectangle check below shows.
  HWND layered = Make(WS_POPUP | WS_VISIBLE, {500, 500, 510, 510}, nullptr, WS_EX_LAYERED);
  Dib dib(90, 40);
  dib.Columns(0, 30, 0xFFC80000u, 40);   // opaque red
  dib.Columns(30, 60, 0x80640000u, 40);  // red at half alpha, premultiplied
  dib.Columns(60, 90, 0x00000000u, 40);  // fully transparent
  POINT to{20, 30};
  SIZE size{90, 40};
  POINT from{0, 0};
  // A constant alpha of 255 with AC_SRC_ALPHA uses each pixel's own premultiplied alpha unscaled.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  PixelsObserver observer;
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &to, &size, dib, &from, 0, &blend, ULW_ALPHA));

  RECT r{};
  GetWindowRect(layered, &r);
  EXPECT_EQ(r, (RECT{20, 30, 110, 70}));
  EXPECT_TRUE(platform::HasPerPixelAlpha(layered));
  ASSERT_FALSE(observer.changes.empty());
  EXPECT_EQ(observer.changes.back().hwnd, layered);
  // The change entry covers the whole new layer in window coordinates, not its screen position.
  EXPECT_EQ(observer.changes.back().rect, (RECT{0, 0, 90, 40}));

  struct Case {
    const char* name;
    POINT at;
    std::uint32_t screen;
    HWND pressed;
  };
  // With the window at (20,30), screen x 25, 65 and 95 are window columns 5, 45 and 75, one in
  // each band, and y 40 is row 10. For half alpha, blue is 200 * 127 / 255 = 99.6, which rounds to
  // 100 = 0x64.
  const Case cases[] = {
      {"opaque", {25, 40}, 0xFFC80000u, layered},
      // 0x64 red + blue 200 * (255 - 128) / 255
      {"half alpha", {65, 40}, 0xFF640064u, layered},
      {"alpha 0", {95, 40}, Opaque(kLower), m_lower},
  };
  const platform::PixelBuffer screen = ComposeScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screen.At(c.at.x, c.at.y), c.screen);
    EXPECT_EQ(PressAt(c.at, layered), c.pressed);
  }
}

// Each case uses a fresh 4x4 window whose pixels are all c.source, and destroys it afterwards so
// the next case starts clean. Constant 128 scales 0xFFC80000 channel by channel: 0xFF becomes 0x80
// and 200 becomes 100 = 0x64. kKey's channels are 92 = 0x5C, so 0x5C5C5C is cleared, while
// 0x5C5C5D differs in one channel and stays, made opaque.
TEST_F(LayeredTest, FlagsDecideHowThePixelsAreTaken) {
  struct Case {
    const char* name;
    DWORD flags;
    BYTE constant;
    BYTE format;
    std::uint32_t source;
    std::uint32_t held;  // in the window's pixels
  };
  const Case cases[] = {
      {"constant alpha scales", ULW_ALPHA, 128, AC_SRC_ALPHA, 0xFFC80000u, 0x80640000u},
      {"source alpha ignored without AC_SRC_ALPHA", ULW_ALPHA, 255, 0, 0x10101010u, 0xFF101010u},
      {"colour key clears key pixels", ULW_COLORKEY, 255, 0, 0x005C5C5Cu, 0u},
      {"colour key keeps others opaque", ULW_COLORKEY, 255, 0, 0x005C5C5Du, 0xFF5C5C5Du},
      {"opaque", ULW_OPAQUE, 255, 0, 0x00102030u, 0xFF102030u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND layered = Make(WS_POPUP | WS_VISIBLE, {0, 0, 4, 4}, nullptr, WS_EX_LAYERED);
    Dib dib(4, 4);
    dib.Columns(0, 4, c.source, 4);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
    // Position and size are left null; the window was made 4x4 to match the Dib.
    ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, dib, nullptr, kKey, &blend, c.flags));
    EXPECT_EQ(PixelAt(layered, 2, 2), c.held);
    DestroyWindow(layered);
  }
}

// After every failing case, the layered window must keep its rectangle and gain no per-pixel
// alpha, so a rejected call changes nothing. far_source x 0x7FFFFFF0 plus the width of 20 exceeds
// the largest int, and huge asks for more than the 20x20 source; 0x10 lies outside the ULW flags.
TEST_F(LayeredTest, BadArgumentsFailAndChangeNothing) {
  HWND layered = Make(WS_POPUP | WS_VISIBLE, {10, 10, 30, 30}, nullptr, WS_EX_LAYERED);
  HWND plain = Make(WS_POPUP | WS_VISIBLE, {10, 10, 30, 30});
  Dib dib(20, 20);
  POINT to{100, 100};
  SIZE size{20, 20}, empty{0, 20}, huge{0x7FFFFFFF, 0x7FFFFFFF};
  POINT far_source{0x7FFFFFF0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  HDC not_a_dc = reinterpret_cast<HDC>(0x4321);
  struct Case {
    const char* name;
    HWND hwnd;
    SIZE* size;
    HDC src;
    POINT* src_point;
    BLENDFUNCTION* blend;
    DWORD flags;
  };
  const Case cases[] = {
      {"not layered", plain, &size, dib, nullptr, &blend, ULW_ALPHA},
      {"not a window", reinterpret_cast<HWND>(0x9999), &size, dib, nullptr, &blend, ULW_ALPHA},
      {"unknown flag", layered, &size, dib, nullptr, &blend, 0x10},
      {"alpha without blend", layered, &size, dib, nullptr, nullptr, ULW_ALPHA},
      {"empty size", layered, &empty, dib, nullptr, &blend, ULW_ALPHA},
      {"source not a context", layered, &size, not_a_dc, nullptr, &blend, ULW_ALPHA},
      {"source too large", layered, &huge, dib, nullptr, &blend, ULW_ALPHA},
      {"source point overflowing", layered, &size, dib, &far_source, &blend, ULW_ALPHA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(UpdateLayeredWindow(c.hwnd, nullptr, &to, c.size, c.src, c.src_point, 0, c.blend, c.flags));
    RECT r{};
    GetWindowRect(layered, &r);
    EXPECT_EQ(r, (RECT{10, 10, 30, 30}));
    EXPECT_FALSE(platform::HasPerPixelAlpha(layered));
  }
}

TEST_F(LayeredTest, WithoutASourceOnlyThePlaceChanges) {
  HWND layered = Make(WS_POPUP | WS_VISIBLE, {0, 0, 8, 8}, nullptr, WS_EX_LAYERED);
  Dib dib(8, 8);
  dib.Columns(0, 8, 0x80400000u, 8);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Null position and size here; the second call passes no source, so only the place changes.
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, dib, nullptr, 0, &blend, ULW_ALPHA));
  POINT to{40, 50};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &to, nullptr, nullptr, nullptr, 0, &blend, ULW_ALPHA));
  RECT r{};
  GetWindowRect(layered, &r);
  // The size is kept at 8x8 at the new place, (40,50) to (48,58).
  EXPECT_EQ(r, (RECT{40, 50, 48, 58}));
  EXPECT_EQ(PixelAt(layered, 7, 7), 0x80400000u);
  // (47,57) is the layer's last pixel over the lower window: red 0x40 plus 0, and blue 200 * 127 /
  // 255 = 99.6, which rounds to 0x64.
  EXPECT_EQ(ScreenAt(47, 57), 0xFF400064u) << "the layer over the lower window at its new place";
  EXPECT_EQ(ScreenAt(0, 0), Opaque(kLower)) << "nothing left at the old place";
}

TEST_F(LayeredTest, PaintingDoesNotOverwriteTheLayer) {
  // The final true gives the class a brush, so the UpdateWindow below really erases.
  HWND layered = Make(WS_POPUP | WS_VISIBLE, {0, 0, 8, 8}, nullptr, WS_EX_LAYERED, true);
  Dib dib(8, 8);
  dib.Columns(0, 8, 0x80400000u, 8);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The source is 8x8, but the size asks for 16x16, so the layer grows and its pixels beyond the
  // source are transparent.
  SIZE size{16, 16};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, &size, dib, nullptr, 0, &blend, ULW_ALPHA));
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(layered, &update, FALSE)) << "the resize left nothing to paint";
  InvalidateRect(layered, nullptr, TRUE);
  UpdateWindow(layered);  // default erasing with the class brush
  HDC dc = GetDC(layered);
  Fill(dc, kEverywhere, kKey);
  ReleaseDC(layered, dc);
  // Neither erasing with the brush nor a GetDC fill changes the pixels held from
  // UpdateLayeredWindow.
  EXPECT_EQ(PixelAt(layered, 3, 3), 0x80400000u);
  EXPECT_EQ(PixelAt(layered, 12, 12), 0u) << "beyond the source: transparent";
}

TEST_F(LayeredTest, ColourKeyShowsTheLowerWindowAndPassesPresses) {
  // The window sits at the screen origin, so its window pixel coordinates are also screen
  // coordinates for the probes below.
  HWND keyed = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, {0, 0, 200, 150}, nullptr, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(keyed, kKey, 0, LWA_COLORKEY));
  const POINT client = ClientOffset(keyed);
  HDC dc = GetDC(keyed);
  Fill(dc, kEverywhere, kKey);
  // Only the top-left 20x20 of the client area differs from the key, by one in blue.
  Fill(dc, {0, 0, 20, 20}, RGB(92, 92, 93));
  ReleaseDC(keyed, dc);

  struct Case {
    const char* name;
    POINT at;
    std::uint32_t screen;
    bool reaches_lower;
  };
  // A key-coloured pixel shows the lower window and passes the press to it; a pixel one step off
  // the key stays visible and takes the press itself.
  const Case cases[] = {
      {"key colour", {client.x + 50, client.y + 50}, Opaque(kLower), true},
      {"one off the key", {client.x + 5, client.y + 5}, Opaque(RGB(92, 92, 93)), false},
  };
  const platform::PixelBuffer screen = ComposeScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screen.At(c.at.x, c.at.y), c.screen);
    EXPECT_EQ(PressAt(c.at, keyed), c.reaches_lower ? m_lower : keyed);
  }
}

}  // namespace
}  // namespace kavro::gdi::testing
