// End to end on an X server of the test's own: the launcher's pair of
// skinned windows (the demo program) under real pointer input. A press on an
// opaque pixel of the background picture, where the companion shows its key
// colour, reaches the background and moves both windows as one; the
// key-coloured background and the picture's transparent margin show what is
// beneath. The screenshots stay under Testing/e2e/skin for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "e2e/harness.h"

#ifndef SKIN_LAYER_DEMO
#define SKIN_LAYER_DEMO ""
#endif

namespace {

using namespace kavro::e2e;

constexpr int kWidth = 1065;
constexpr int kHeight = 655;

struct Rects {
  Geometry background, companion;
};

std::optional<Rects> LastMove(Program& app) {
  std::optional<Rects> last;
  for (const std::string& line : app.AllLines()) {
    if (line.rfind("MOVED ", 0) != 0) continue;
    std::istringstream in(line.substr(6));
    std::array<int, 8> v{};
    for (int& n : v) in >> n;
    if (in.fail()) continue;
    last = Rects{{v[0], v[1], v[2] - v[0], v[3] - v[1]}, {v[4], v[5], v[6] - v[4], v[7] - v[5]}};
  }
  return last;
}

class SkinDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(SKIN_LAYER_DEMO).empty()) GTEST_SKIP() << "built without the presenter";
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    app_ = Program::Start(x_, SKIN_LAYER_DEMO);
    ASSERT_TRUE(app_);
    ASSERT_TRUE(app_->WaitForLine("READY")) << "the demo did not come up";
    ASSERT_TRUE(WaitForWindow(x_, app_->pid(), kWidth, kHeight)) << "windows not on the display";
  }

  XServer x_;
  std::unique_ptr<Program> app_;
};

TEST_F(SkinDragTest, ARealDragMovesBothWindows) {
  const auto placed = LastMove(*app_);
  ASSERT_TRUE(placed);
  // Centred on the work area, the companion exactly over the background.
  EXPECT_EQ(placed->background.width, kWidth);
  EXPECT_EQ(placed->background.height, kHeight);
  EXPECT_EQ(placed->companion, placed->background);
  const auto windows = WindowsOf(x_, app_->pid());
  ASSERT_EQ(windows.size(), 2u);
  for (unsigned long id : windows) EXPECT_EQ(WindowGeometry(x_, id), placed->background);

  std::this_thread::sleep_for(300ms);  // the first frames
  const auto dir = OutputDir("skin");
  ASSERT_TRUE(Screenshot(x_, dir / "placed.png"));
  const Geometry& g = placed->background;
  // The picture's transparent corner and the companion's key colour show the
  // black root window; the picture itself is not black there.
  EXPECT_EQ(PixelAt(dir / "placed.png", g.x + 1, g.y + 1), (Rgb{0, 0, 0}));
  const auto middle = PixelAt(dir / "placed.png", g.x + 532, g.y + 100);
  ASSERT_TRUE(middle);
  EXPECT_NE(*middle, (Rgb{92, 92, 92}));
  EXPECT_NE(*middle, (Rgb{0, 0, 0}));

  // Dragged by the picture where the companion is see-through.
  const Point from{g.x + 532, g.y + 100};
  Drag(x_, from, {from.x + 100, from.y + 50});
  const Geometry target{g.x + 100, g.y + 50, kWidth, kHeight};
  for (unsigned long id : windows) EXPECT_EQ(WaitForGeometry(x_, id, target), target);
  const auto moved = LastMove(*app_);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->background, target);
  EXPECT_EQ(moved->companion, target);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Screenshot(x_, dir / "dragged.png"));

  // The close plate (Cancel on the companion) closes both and ends the program.
  Click(x_, {target.x + kWidth - 170, target.y + 121});
  EXPECT_EQ(app_->Wait(), 0);
}

}  // namespace
