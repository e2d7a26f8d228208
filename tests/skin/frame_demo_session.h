// The frame demo program on an X server of the test's own, for the frame's
// end-to-end tests: the program started (optionally under a desktop window
// manager) with its window on the display, screenshots read pixel by pixel,
// and the bitmap files of res/ that the frame's pictures come from.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"

#ifndef SKIN_FRAME_DEMO
#define SKIN_FRAME_DEMO ""
#define KAVRO_RES_DIR ""
#endif

namespace kavro::e2e::frame {

constexpr Geometry kNormal{100, 100, 800, 600};
constexpr Rgb kClientColor{40, 110, 160};

// A 24-bit resource bitmap file, rows top-down.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline Bitmap LoadBitmap(int id) {
  std::ifstream in(std::string(KAVRO_RES_DIR) + "/bitmaps/" + std::to_string(id) + ".bmp", std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bitmap b;
  if (d.size() < 54) return b;
  auto u32 = [&](std::size_t at) { return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24; };
  const std::size_t offset = u32(10);
  b.width = static_cast<int>(u32(18));
  b.height = static_cast<int>(u32(22));
  const std::size_t stride = (static_cast<std::size_t>(b.width) * 3 + 3) & ~std::size_t{3};
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const std::size_t at =
          offset + static_cast<std::size_t>(b.height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
      b.pixels.push_back(at + 2 < d.size() ? Rgb{d[at + 2], d[at + 1], d[at]} : Rgb{});
    }
  return b;
}

// The source row or column that nearest-neighbour scaling samples for
// destination index i of n, from a source of m.
inline int Sampled(int i, int n, int m) { return static_cast<int>((2LL * i + 1) * m / (2LL * n)); }

// A screenshot read once, pixel by pixel.
class Shot {
 public:
  explicit Shot(const std::filesystem::path& png) : image_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Shot() { cairo_surface_destroy(image_); }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  std::optional<Rgb> At(int x, int y) const {
    if (cairo_surface_status(image_) != CAIRO_STATUS_SUCCESS || x < 0 || y < 0 ||
        x >= cairo_image_surface_get_width(image_) || y >= cairo_image_surface_get_height(image_))
      return std::nullopt;
    std::uint32_t v = 0;
    std::memcpy(&v, cairo_image_surface_get_data(image_) + y * cairo_image_surface_get_stride(image_) + x * 4, 4);
    return Rgb{static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
  }

 private:
  cairo_surface_t* image_;
};

// Whether the screen shows the whole bitmap unscaled at (x, y).
inline ::testing::AssertionResult ShowsBitmap(const Shot& shot, const Bitmap& b, int x0, int y0) {
  if (b.width == 0) return ::testing::AssertionFailure() << "bitmap file missing";
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (shot.At(x0 + x, y0 + y) != b.At(x, y))
        return ::testing::AssertionFailure() << "differs at (" << x0 + x << ", " << y0 + y << ")";
  return ::testing::AssertionSuccess();
}

class SkinFrameE2E : public ::testing::Test {
 protected:
  void SetUp() override { Start(nullptr); }

  // Starts the demo, under `windowManager` when one is named.
  void Start(const char* windowManager) {
    if (std::string(SKIN_FRAME_DEMO).empty()) GTEST_SKIP() << "built without the presenter";
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    if (windowManager) {
      wm_ = StartWindowManager(x_, windowManager);
      ASSERT_TRUE(wm_) << windowManager << " did not come up";
    }
    app_ = Program::Start(x_, SKIN_FRAME_DEMO);
    ASSERT_TRUE(app_);
    const auto screen = app_->WaitForLine("SCREEN ");
    ASSERT_TRUE(screen) << "the demo did not come up";
    std::istringstream in(screen->substr(7));
    in >> screenW_ >> screenH_ >> work_.x >> work_.y >> workRight_ >> workBottom_;
    ASSERT_TRUE(app_->WaitForLine("READY"));
    const auto id = WaitForWindow(x_, app_->pid(), kNormal.width, kNormal.height);
    ASSERT_TRUE(id) << "the window is not on the display";
    window_ = *id;
    ASSERT_EQ(WaitForGeometry(x_, window_, kNormal), kNormal);
    // A desktop window manager takes the window in hand before it is driven,
    // and the demo's window manager must agree with the display on where the
    // window is, or no press would land where it is aimed.
    if (wm_) {
      for (int i = 0; i < 100 && !WindowProperty(x_, window_, "WM_STATE"); ++i) std::this_thread::sleep_for(50ms);
      std::this_thread::sleep_for(500ms);
      ASSERT_EQ(ReportedRect(), kNormal) << "the demo's window manager and the display disagree on the window";
    }
    std::this_thread::sleep_for(300ms);  // the first frames
  }

  // The window rectangle the demo reported last, as a geometry.
  std::optional<Geometry> ReportedRect() {
    std::optional<Geometry> last;
    for (const std::string& line : app_->AllLines()) {
      if (line.rfind("RECT ", 0) != 0) continue;
      std::istringstream in(line.substr(5));
      int l = 0, t = 0, r = 0, b = 0;
      if (in >> l >> t >> r >> b) last = Geometry{l, t, r - l, b - t};
    }
    return last;
  }

  std::unique_ptr<Shot> Shoot(const std::string& name) {
    const auto path = OutputDir(outputDir_) / (name + ".png");
    EXPECT_TRUE(Screenshot(x_, path));
    return std::make_unique<Shot>(path);
  }

  // The screen once `shows` holds of it, or as it is after `timeout`: the
  // window manager (and its compositor) draws a change in its own time.
  std::unique_ptr<Shot> ShootWhen(const std::string& name, const std::function<bool(const Shot&)>& shows,
                                  std::chrono::milliseconds timeout = 10s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto shot = Shoot(name);
      if (shows(*shot) || std::chrono::steady_clock::now() > until) return shot;
      std::this_thread::sleep_for(200ms);
    }
  }

  // The maximised window on the display: the work area with the 8-pixel
  // frame outside it, the part of it on the screen (the display window is
  // cut at the screen's edges).
  Geometry Maximized() const {
    const int left = std::max(work_.x - 8, 0), top = std::max(work_.y - 8, 0);
    const int right = std::min(workRight_ + 8, screenW_), bottom = std::min(workBottom_ + 8, screenH_);
    return {left, top, right - left, bottom - top};
  }

  // The pop-up menu: a window of its own on the screen, placed and drawn.
  // GTK's small helper windows off the screen are not it.
  std::optional<Geometry> WaitForMenu() {
    for (int i = 0; i < 100; ++i) {
      for (unsigned long id : WindowsOf(x_, app_->pid())) {
        const auto g = id == window_ ? std::nullopt : WindowGeometry(x_, id);
        if (g && g->x >= 0 && g->y >= 0 && g->width > 50 && g->height > 50) {
          std::this_thread::sleep_for(500ms);
          return WindowGeometry(x_, id);
        }
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  // Clicks the middle of a caption button of the window at `origin`, whose
  // rectangle is given in window coordinates.
  void ClickAt(Point origin, Point windowPoint) { Click(x_, {origin.x + windowPoint.x, origin.y + windowPoint.y}); }

  XServer x_;
  std::unique_ptr<Program> wm_;
  std::unique_ptr<Program> app_;
  std::string outputDir_ = "skin-frame";
  unsigned long window_ = 0;
  int screenW_ = 0, screenH_ = 0, workRight_ = 0, workBottom_ = 0;
  Point work_;
};

// Caption buttons of the normal 800-pixel-wide window: left edges, top 3.
inline constexpr int kCloseX = 777, kMaximizeX = 757, kMinimizeX = 737, kTrayX = 717;
constexpr Point Centre(int left, int width = 18) { return {left + width / 2, 3 + 9}; }

}  // namespace kavro::e2e::frame
