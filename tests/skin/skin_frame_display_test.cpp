// End to end on an X server of the test's own: one skinned dialog (the frame
// demo program) under real pointer input and keys, looked at through real
// screenshots. The frame's pieces and buttons are compared with the bitmap
// files they come from. The screenshots stay under Testing/e2e/skin-frame.
#include <gtest/gtest.h>

#include "frame_demo_session.h"

namespace {

using namespace kavro::e2e;
using namespace kavro::e2e::frame;

TEST_F(SkinFrameE2E, TheFramesPiecesAndButtonsAreOnTheScreenAndAHoverLightsAButton) {
  const auto shot = Shoot("normal");
  const int L = kNormal.x, T = kNormal.y, W = kNormal.width, H = kNormal.height;
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(137), L, T + H - 5)) << "bottom-left corner";
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(139), L + W - 6, T + H - 5)) << "bottom-right corner";
  // The side borders are stretched down, the bottom border along.
  const Bitmap left = LoadBitmap(140), right = LoadBitmap(141), bottom = LoadBitmap(138), strip = LoadBitmap(143);
  // Rows 3 to 21 of the outer columns lie under the icon and Close.
  for (int y : {25, 300, H - 6})
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(shot->At(L + x, T + y), left.At(x, 0)) << "left border " << x << ", " << y;
      EXPECT_EQ(shot->At(L + W - 6 + x, T + y), right.At(x, 0)) << "right border " << x << ", " << y;
    }
  for (int x : {6, 400, W - 7})
    for (int r = 0; r < 5; ++r) EXPECT_EQ(shot->At(L + x, T + H - 5 + r), bottom.At(0, r)) << x << ", " << r;
  // The caption strip: 27 rows shown in the 23 of the caption.
  for (int y = 0; y < 23; ++y)
    EXPECT_EQ(shot->At(L + 300, T + y), strip.At(0, Sampled(y, 23, 27))) << "caption row " << y;
  const struct {
    int left, normal;
  } buttons[] = {{kCloseX, 148}, {kMaximizeX, 154}, {kMinimizeX, 151}, {kTrayX, 157}, {677, 169},
                 {637, 165},     {597, 163},        {557, 167},        {517, 171},    {477, 1008}};
  for (const auto& b : buttons) EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(b.normal), L + b.left, T + 3)) << b.normal;
  EXPECT_EQ(shot->At(L + 400, T + 300), kClientColor);

  // Hovering lights Close, then Maximize instead, then none.
  MoveTo(x_, {L + Centre(kCloseX).x, T + Centre(kCloseX).y});
  ASSERT_TRUE(app_->WaitForLine("HOT 1"));
  std::this_thread::sleep_for(200ms);
  auto hot = Shoot("close-hot");
  EXPECT_TRUE(ShowsBitmap(*hot, LoadBitmap(149), L + kCloseX, T + 3));
  MoveTo(x_, {L + Centre(kMaximizeX).x, T + Centre(kMaximizeX).y});
  ASSERT_TRUE(app_->WaitForLine("HOT 2"));
  std::this_thread::sleep_for(200ms);
  hot = Shoot("maximize-hot");
  EXPECT_TRUE(ShowsBitmap(*hot, LoadBitmap(148), L + kCloseX, T + 3));
  EXPECT_TRUE(ShowsBitmap(*hot, LoadBitmap(155), L + kMaximizeX, T + 3));
  MoveTo(x_, {L + 300, T + 12});
  ASSERT_TRUE(app_->WaitForLine("HOT 0"));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(ShowsBitmap(*Shoot("none-hot"), LoadBitmap(154), L + kMaximizeX, T + 3));
}

TEST_F(SkinFrameE2E, MaximiseRestoreAndCloseByRealClicks) {
  const Point origin{kNormal.x, kNormal.y};
  ClickAt(origin, Centre(kMaximizeX));
  ASSERT_TRUE(app_->WaitForLine("STATE maximized"));
  const Geometry maximized = Maximized();
  EXPECT_EQ(WaitForGeometry(x_, window_, maximized), maximized);
  std::this_thread::sleep_for(300ms);
  const auto shot = Shoot("maximized");
  // Restore and Close at the screen's top right, one pixel below its top.
  const int right = workRight_;
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(148), right - 18, work_.y + 1));
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(160), right - 38, work_.y + 1));
  EXPECT_EQ(shot->At(screenW_ / 2, work_.y + 300), kClientColor);

  Click(x_, {right - 38 + 9, work_.y + 10});
  ASSERT_TRUE(app_->WaitForLine("STATE normal"));
  EXPECT_EQ(WaitForGeometry(x_, window_, kNormal), kNormal);

  std::this_thread::sleep_for(200ms);
  ClickAt(origin, Centre(kCloseX));
  ASSERT_TRUE(app_->WaitForLine("BUTTON 1"));
  EXPECT_EQ(app_->Wait(), 0);
}

TEST_F(SkinFrameE2E, MinimiseByARealClick) {
  ClickAt({kNormal.x, kNormal.y}, Centre(kMinimizeX));
  ASSERT_TRUE(app_->WaitForLine("STATE minimized"));
  // Without a task bar on the display a minimised window leaves the screen.
  for (int i = 0; i < 40 && !WindowsOf(x_, app_->pid()).empty(); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(WindowsOf(x_, app_->pid()).empty());
}

TEST_F(SkinFrameE2E, ACaptionDragMovesAndAnEdgeDragResizes) {
  Drag(x_, {kNormal.x + 300, kNormal.y + 12}, {kNormal.x + 400, kNormal.y + 62});
  const Geometry moved{kNormal.x + 100, kNormal.y + 50, kNormal.width, kNormal.height};
  EXPECT_EQ(WaitForGeometry(x_, window_, moved), moved);
  // The top client rows act as caption too.
  Drag(x_, {moved.x + 300, moved.y + 23 + 20}, {moved.x + 250, moved.y + 23 + 10});
  const Geometry movedAgain{moved.x - 50, moved.y - 10, moved.width, moved.height};
  EXPECT_EQ(WaitForGeometry(x_, window_, movedAgain), movedAgain);
  // The right sizing border.
  const int edge = movedAgain.x + movedAgain.width - 3;
  Drag(x_, {edge, movedAgain.y + 300}, {edge + 120, movedAgain.y + 300});
  const Geometry wider{movedAgain.x, movedAgain.y, movedAgain.width + 120, movedAgain.height};
  EXPECT_EQ(WaitForGeometry(x_, window_, wider), wider);
  std::this_thread::sleep_for(300ms);
  const auto shot = Shoot("resized");
  // The frame follows: Close keeps 5 pixels from the new right edge.
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(148), wider.x + wider.width - 23, wider.y + 3));
  EXPECT_TRUE(ShowsBitmap(*shot, LoadBitmap(139), wider.x + wider.width - 6, wider.y + wider.height - 5));
}

TEST_F(SkinFrameE2E, TheIconsMenuClosesTheWindow) {
  ClickAt({kNormal.x, kNormal.y}, {12, 10});
  const auto menu = WaitForMenu();
  ASSERT_TRUE(menu) << "no menu came up";
  Shoot("icon-menu");
  EXPECT_NEAR(menu->x, kNormal.x + 12, 8);
  EXPECT_NEAR(menu->y, kNormal.y + 10, 8);
  // Close is its last item.
  Click(x_, {menu->x + menu->width / 2, menu->y + menu->height - 14});
  EXPECT_EQ(app_->Wait(), 0);
  EXPECT_TRUE(app_->WaitForLine("CLOSED"));
}

// Presses on the icon, keeps the button down and releases away from the
// menu (it closes) or over its Maximize; afterwards the pointer must carry
// nothing.
class SkinFrameMenuE2E : public SkinFrameE2E {
 protected:
  void DragIntoTheIconsMenu(bool onMaximize);
};

void SkinFrameMenuE2E::DragIntoTheIconsMenu(bool onMaximize) {
  const auto start = WindowGeometry(x_, window_);
  ASSERT_TRUE(start);
  MoveTo(x_, {start->x + 12, start->y + 10});
  ASSERT_TRUE(RunTool(x_, {"xdotool", "mousedown", "1"}));
  const auto menu = WaitForMenu();
  ASSERT_TRUE(menu) << "no menu came up";
  // Maximize is the item above the separator over Close, the last item.
  const Point release = onMaximize ? Point{menu->x + menu->width / 2, menu->y + menu->height - 14 - 26}
                                   : Point{start->x + 500, start->y + 400};
  for (int step = 3; step >= 0; --step) {
    MoveTo(x_, {release.x, release.y - 4 * step});
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(RunTool(x_, {"xdotool", "mouseup", "1"}));
  const Geometry after = onMaximize ? Maximized() : *start;
  if (onMaximize) {
    ASSERT_TRUE(app_->WaitForLine("STATE maximized"));
  }
  EXPECT_EQ(WaitForGeometry(x_, window_, after), after);
  MoveTo(x_, {700, 500});
  MoveTo(x_, {1000, 800});
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(WindowGeometry(x_, window_), after) << "the window followed the pointer";
}

TEST_F(SkinFrameMenuE2E, AMenuChoiceMadeByDraggingIsNotFollowedByADrag) { DragIntoTheIconsMenu(true); }

TEST_F(SkinFrameMenuE2E, AMenuClosedByDraggingAwayIsNotFollowedByADrag) { DragIntoTheIconsMenu(false); }

TEST_F(SkinFrameE2E, FullScreenCoversTheScreen) {
  ClickAt({kNormal.x, kNormal.y}, Centre(kMaximizeX));
  ASSERT_TRUE(app_->WaitForLine("STATE maximized"));
  std::this_thread::sleep_for(200ms);
  Key(x_, "F8");
  ASSERT_TRUE(app_->WaitForLine("STATE fullscreen"));
  // A client area that covers the screen: the display window is the screen,
  // the frame around it lies beyond.
  const Geometry full{0, 0, screenW_, screenH_};
  EXPECT_EQ(WaitForGeometry(x_, window_, full), full);
  std::this_thread::sleep_for(300ms);
  const auto shot = Shoot("fullscreen");
  for (Point p : {Point{0, 0}, Point{screenW_ - 1, 0}, Point{0, screenH_ - 1}, Point{screenW_ - 1, screenH_ - 1},
                  Point{screenW_ / 2, screenH_ / 2}})
    EXPECT_EQ(shot->At(p.x, p.y), kClientColor) << p.x << ", " << p.y;

  Key(x_, "F8");
  ASSERT_TRUE(app_->WaitForLine("STATE maximized"));
  const Geometry maximized = Maximized();
  EXPECT_EQ(WaitForGeometry(x_, window_, maximized), maximized);
}

}  // namespace
