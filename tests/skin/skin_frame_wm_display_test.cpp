// The frame demo on a desktop with a real window manager, one compositing
// (xfwm4) and one not (openbox), driven by real pointer input and keys: the
// caption drags the window, the close button ends the program, F8 covers the
// screen, and maximised the caption's buttons sit at the work area's corner. The screenshots stay
// under Testing/e2e/skin-frame-<window manager>.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "frame_demo_session.h"

namespace {

using namespace kavro::e2e;
using namespace kavro::e2e::frame;

class SkinFrameUnderWindowManager : public SkinFrameE2E, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    outputDir_ = std::string("skin-frame-") + GetParam();
    Start(GetParam());
  }
};

TEST_P(SkinFrameUnderWindowManager, TheCaptionDragsAndCloseEnds) {
  Drag(x_, {kNormal.x + 300, kNormal.y + 12}, {kNormal.x + 400, kNormal.y + 62});
  const Geometry moved{kNormal.x + 100, kNormal.y + 50, kNormal.width, kNormal.height};
  EXPECT_EQ(WaitForGeometry(x_, window_, moved), moved);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(ShowsBitmap(*Shoot("moved"), LoadBitmap(148), moved.x + kCloseX, moved.y + 3));
  Click(x_, {moved.x + Centre(kCloseX).x, moved.y + Centre(kCloseX).y});
  EXPECT_EQ(app_->Wait(), 0);
}

TEST_P(SkinFrameUnderWindowManager, FullScreenCoversTheScreenAndEndsMaximised) {
  Key(x_, "F8");
  ASSERT_TRUE(app_->WaitForLine("STATE fullscreen"));
  // Entered from the normal window: the client area ends one row above the
  // screen's bottom.
  const Point corners[] = {{0, 0}, {screenW_ - 1, 0}, {0, screenH_ - 2}, {screenW_ - 1, screenH_ - 2}};
  const auto shot = ShootWhen("fullscreen", [&](const Shot& s) {
    return std::all_of(std::begin(corners), std::end(corners), [&](Point p) { return s.At(p.x, p.y) == kClientColor; });
  });
  for (Point p : corners) EXPECT_EQ(shot->At(p.x, p.y), kClientColor) << p.x << ", " << p.y;
  Key(x_, "F8");
  EXPECT_TRUE(app_->WaitForLine("STATE maximized"));
}

TEST_P(SkinFrameUnderWindowManager, MaximisedTheButtonsAreAtTheWorkAreasTopRight) {
  Click(x_, {kNormal.x + Centre(kMaximizeX).x, kNormal.y + Centre(kMaximizeX).y});
  ASSERT_TRUE(app_->WaitForLine("STATE maximized"));
  const Geometry maximized = Maximized();
  EXPECT_EQ(WaitForGeometry(x_, window_, maximized), maximized);
  std::this_thread::sleep_for(500ms);
  const auto shot = Shoot("maximized");
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(148), workRight_ - 18, work_.y + 1)) << "Close";
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(160), workRight_ - 38, work_.y + 1)) << "Restore";
  EXPECT_EQ(shot->At((work_.x + workRight_) / 2, (work_.y + workBottom_) / 2), kClientColor);
  Click(x_, {workRight_ - 38 + 9, work_.y + 10});
  ASSERT_TRUE(app_->WaitForLine("STATE normal"));
  EXPECT_EQ(WaitForGeometry(x_, window_, kNormal), kNormal);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SkinFrameUnderWindowManager, ::testing::Values("xfwm4", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
