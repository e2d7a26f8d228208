// What a mirrored window shows and where it takes input: the composed
// picture of a window and its children, layering, and the visible region
// that becomes the window's shape.
#include "platform/gtk/window_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"

namespace {

using kavro::gtk::ApplyLayering;
using kavro::gtk::ComposeWindow;
using kavro::gtk::Layering;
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

TEST(VisibleRegion, IdenticalRowsBecomeOneRectangle) {
  const auto region = VisibleRegion(Picture({"..##..", "..##..", "..##..", "..##.."}));
  EXPECT_EQ(cairo_region_num_rectangles(region.get()), 1);
}

TEST(ApplyLayering, MakesWhatTheScreenShows) {
  constexpr COLORREF kKey = RGB(92, 92, 92);
  struct Case {
    const char* what;
    Layering layering;
    std::uint32_t in;
    std::uint32_t out;
  };
  const Case cases[] = {
      {"opaque window: undrawn pixels are opaque black", {}, 0x00000000u, 0xFF000000u},
      {"opaque window keeps its colour", {}, 0x00123456u, 0xFF123456u},
      {"per-pixel alpha is kept", {true, false, 0, 255}, 0x80402010u, 0x80402010u},
      {"per-pixel alpha 0 stays see-through", {true, false, 0, 255}, 0x00000000u, 0u},
      {"key colour becomes transparent", {false, true, kKey, 255}, 0xFF5C5C5Cu, 0u},
      {"key colour matches whatever its alpha", {false, true, kKey, 255}, 0x005C5C5Cu, 0u},
      {"near the key colour stays", {false, true, kKey, 255}, 0xFF5C5C5Du, 0xFF5C5C5Du},
      {"constant alpha scales premultiplied", {false, false, 0, 128}, 0xFFFF8000u, 0x80804000u},
  };
  for (const Case& c : cases) {
    PixelBuffer p(1, 1, c.in);
    ApplyLayering(p, c.layering);
    EXPECT_EQ(p.At(0, 0), c.out) << c.what;
  }
}

// Windows on the headless window manager, pixels set directly.
class ComposeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::platform::ResetWindowManager();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.lpszClassName = u"ComposeTest";
    RegisterClassExW(&wc);
  }
  void TearDown() override { kavro::platform::ResetWindowManager(); }

  HWND Make(HWND parent, RECT r, std::uint32_t fill) {
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    HWND h = CreateWindowExW(0, u"ComposeTest", u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             nullptr, nullptr, nullptr);
    auto& pixels = *kavro::platform::WindowPixels(h);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), fill);
    return h;
  }
};

TEST_F(ComposeWindowTest, ChildrenArePaintedOverTheirParentWithinItsClientArea) {
  constexpr std::uint32_t kTop = 0xFF0000FFu, kChild = 0xFF00FF00u, kGrandChild = 0xFFFF0000u;
  HWND top = Make(nullptr, {100, 100, 140, 130}, kTop);
  HWND child = Make(top, {10, 10, 50, 20}, kChild);  // reaches past the top's right edge
  Make(child, {-2, 5, 4, 15}, kGrandChild);          // reaches out of its parent to the left and below
  HWND hidden = Make(top, {0, 20, 5, 25}, 0xFF777777u);
  ShowWindow(hidden, SW_HIDE);
  Make(top, {30, 20, 35, 25}, 0u);  // fully transparent: the parent shows

  PixelBuffer out;
  ComposeWindow(top, out);
  ASSERT_EQ(out.width, 40);
  ASSERT_EQ(out.height, 30);
  struct Case {
    const char* what;
    int x, y;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"top level", 5, 5, kTop},
      {"child", 20, 11, kChild},
      {"grandchild", 12, 16, kGrandChild},
      {"grandchild left of its parent", 8, 16, kTop},
      {"grandchild below its parent", 12, 22, kTop},
      {"hidden child", 2, 22, kTop},
      {"transparent child", 32, 22, kTop},
  };
  for (const Case& c : cases) EXPECT_EQ(out.At(c.x, c.y), c.expected) << c.what;
}

TEST_F(ComposeWindowTest, FollowsTheWindowSize) {
  HWND top = Make(nullptr, {0, 0, 20, 10}, 0xFF112233u);
  PixelBuffer out;
  ComposeWindow(top, out);
  MoveWindow(top, 0, 0, 30, 12, TRUE);
  ComposeWindow(top, out);
  EXPECT_EQ(out.width, 30);
  EXPECT_EQ(out.height, 12);
  EXPECT_EQ(out.pixels.size(), 30u * 12u);
}

}  // namespace
