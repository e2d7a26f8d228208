// Where a mirrored window takes input and shows: which windows are shaped by
// their pixels, and the visible region that becomes their shape.
#include "platform/gtk/window_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace {

using kavro::gtk::VisibleRegion;
using kavro::platform::PixelBuffer;

// A picture from rows of '#' (opaque), '+' (half alpha) and '.' (transparent).
PixelBuffer Picture(const std::vector<std::string>& rows) {
  PixelBuffer p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      p.Row(y)[x] = c == '#' ? 0xFF204060u : c == '+' ? 0x80102030u : 0u;
    }
  return p;
}

TEST(VisibleRegion, HoldsExactlyThePixelsThatShow) {
  const std::vector<std::vector<std::string>> cases = {
      {"....", "...."},
      {"####", "####", "####"},
      {"#..#", "#..#", "#..#", "####"},  // a hole open at the top, rows merged
      {".##.", "####", "####", ".##."},  // rounded corners
      {"#.+.#", ".+#+.", "#.+.#"},       // runs broken on every row
      {"++++", "+..+", "++++"},          // soft edge around a hole
      {"#", ".", "#", "#"},              // a repeat after a gap is a new rectangle
  };
  for (const auto& rows : cases) {
    const PixelBuffer p = Picture(rows);
    const auto region = VisibleRegion(p);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        EXPECT_EQ(cairo_region_contains_point(region.get(), x, y) != 0, (p.At(x, y) >> 24) != 0)
            << "pixel " << x << "," << y << " of " << rows[0] << "...";
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(region.get(), &extents);
    EXPECT_LE(extents.x + extents.width, p.width);
    EXPECT_LE(extents.y + extents.height, p.height);
  }
}

TEST(VisibleRegion, WithoutACompositorOnlyTheMostlyOpaquePixelsShow) {
  // '+' is alpha 0x80, the threshold itself; a pixel just below it is out.
  PixelBuffer p = Picture({"#+.", "+#."});
  p.Row(1)[2] = 0x7F0F0F0Fu;
  const auto region = VisibleRegion(p, kavro::gtk::kUnblendedMinAlpha);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      EXPECT_EQ(cairo_region_contains_point(region.get(), x, y) != 0, (p.At(x, y) >> 24) >= 0x80) << x << "," << y;
}

TEST(Unblend, SoftPixelsShowInTheirOwnColoursOpaqueAndTheRestVanishes) {
  struct Case {
    std::uint32_t premultiplied;
    std::uint32_t shown;
  };
  const Case cases[] = {
      {0xFF204060u, 0xFF204060u},  // opaque: unchanged
      {0x80102030u, 0xFF204060u},  // half alpha: colours brought back, not darker
      {0xC0000000u, 0xFF000000u},  // black stays black
      {0x80808080u, 0xFFFFFFFFu},  // white at half alpha
      {0x7F3F3F3Fu, 0x00000000u},  // below the threshold: not shown at all
      {0x00000000u, 0x00000000u},
  };
  for (const Case& c : cases) {
    PixelBuffer p(1, 1);
    p.Row(0)[0] = c.premultiplied;
    kavro::gtk::Unblend(p);
    EXPECT_EQ(p.At(0, 0), c.shown) << std::hex << c.premultiplied;
  }
}

TEST(VisibleRegion, IdenticalRowsBecomeOneRectangle) {
  const auto region = VisibleRegion(Picture({"..##..", "..##..", "..##..", "..##.."}));
  EXPECT_EQ(cairo_region_num_rectangles(region.get()), 1);
}

// Layered windows on the headless window manager.
class ShapedByPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"ShapeTest";
    RegisterClassExW(&wc);
  }
  void TearDown() override { kavro::platform::ResetWindowManager(); }
};

TEST_F(ShapedByPixelsTest, OnlyPixelsThatDecideSeeThroughShapeTheWindow) {
  struct Case {
    const char* what;
    DWORD ex_style;
    DWORD layered_flags;  // SetLayeredWindowAttributes, 0: not called
    bool per_pixel;
    bool shaped;
  };
  const Case cases[] = {
      {"plain window", 0, 0, false, false},
      {"layered, nothing set yet", WS_EX_LAYERED, 0, false, false},
      {"per-pixel alpha", WS_EX_LAYERED, 0, true, true},
      {"colour key", WS_EX_LAYERED, LWA_COLORKEY, false, true},
      {"colour key and constant alpha", WS_EX_LAYERED, LWA_COLORKEY | LWA_ALPHA, false, true},
      {"constant alpha only", WS_EX_LAYERED, LWA_ALPHA, false, false},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindowExW(c.ex_style, u"ShapeTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (c.layered_flags) SetLayeredWindowAttributes(h, RGB(92, 92, 92), 128, c.layered_flags);
    if (c.per_pixel) kavro::platform::SetPerPixelAlpha(h, true);
    EXPECT_EQ(kavro::gtk::ShapedByPixels(h), c.shaped) << c.what;
    DestroyWindow(h);
  }
}

}  // namespace
