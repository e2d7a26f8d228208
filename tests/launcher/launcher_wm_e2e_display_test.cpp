// The launcher on a desktop with a real window manager, one compositing
// (xfwm4) and one not (openbox), driven as their users drive them: the window
// manager moves, minimises and restores the launcher (wmctrl, xdotool,
// Alt+drag), and the launcher stays one whole window with one task-bar entry.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "launcher/launcher_session.h"

namespace {

using namespace kavro::e2e;

constexpr Point kBrowserPanel{520, 420};  // the login page: the control dialog's widget

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

class LauncherUnderWindowManager : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(KAVRO_CLIENT).empty()) GTEST_SKIP() << "built without the client";
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    wm_ = StartWindowManager(x_, GetParam());
    ASSERT_TRUE(wm_) << GetParam() << " did not come up";
    ASSERT_TRUE(session_.Prepare());
    ASSERT_TRUE(session_.Launch(session_.Stamped())) << "the launcher did not come up whole";
  }

  // The window the desktop lists: the one without the skip-task-bar state.
  unsigned long Leader() {
    for (unsigned long id : session_.Windows()) {
      const auto state = WindowProperty(x_, id, "_NET_WM_STATE");
      if (!state || state->find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos) return id;
    }
    return 0;
  }

  // Both windows on the display, exactly over each other at `origin`.
  void ExpectWholeAt(Point origin) {
    const Geometry expected{origin.x, origin.y, kLauncherWidth, kLauncherHeight};
    std::vector<unsigned long> windows;
    for (int i = 0; i < 50 && (windows = session_.Windows()).size() < 2; ++i) std::this_thread::sleep_for(100ms);
    ASSERT_EQ(windows.size(), 2u) << "the launcher is not whole on the display";
    for (unsigned long id : windows) EXPECT_EQ(WaitForGeometry(x_, id, expected), expected) << Hex(id);
    session_.MovedTo(origin);
  }

  void ExpectGone() {
    for (int i = 0; i < 50 && !session_.Windows().empty(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(session_.Windows().empty()) << "a launcher window stayed on the display";
  }

  void Shot(const std::string& name) {
    Screenshot(x_, OutputDir(std::string("launcher-wm-") + GetParam()) / (name + ".png"));
  }

  XServer x_;
  std::unique_ptr<Program> wm_;
  LauncherSession session_{x_};
};

TEST_P(LauncherUnderWindowManager, WindowManagerMovesCarryBothWindowsAndLaterDragsMoveByTheDraggedDistance) {
  const unsigned long leader = Leader();
  ASSERT_NE(leader, 0u);
  ASSERT_TRUE(RunTool(x_, {"wmctrl", "-i", "-r", Hex(leader), "-e", "0,300,200,-1,-1"}));
  ExpectWholeAt({300, 200});

  // The client's own drag starts from where the desktop put it.
  const Point from = session_.At(kPictureOnly);
  Drag(x_, from, {from.x + 120, from.y + 70});
  ExpectWholeAt({420, 270});

  // Alt+drag grabs whichever window is under the pointer: here the control
  // dialog, over the login page.
  const Point panel = session_.At(kBrowserPanel);
  RunTool(x_, {"xdotool", "keydown", "alt"});
  Drag(x_, panel, {panel.x - 100, panel.y - 60}, 12, [&] {
    const auto g = WindowGeometry(x_, leader);
    return g && g->x == 320 && g->y == 210;
  });
  RunTool(x_, {"xdotool", "keyup", "alt"});
  ExpectWholeAt({320, 210});
  Shot("moved");

  // The buttons answer where the launcher now is.
  session_.ExpectClosesWithZero();
}

TEST_P(LauncherUnderWindowManager, MinimisedAndRestoredThroughTheWindowManagerTheLauncherComesBackWhole) {
  const unsigned long leader = Leader();
  ASSERT_NE(leader, 0u);
  const Point origin = session_.origin();
  // Either window may be the one the desktop acts on (the focused one is the
  // control dialog); the launcher goes and comes back as one.
  for (unsigned long target : session_.Windows()) {
    ASSERT_TRUE(RunTool(x_, {"xdotool", "windowminimize", Hex(target)}));
    ExpectGone();
    ASSERT_TRUE(RunTool(x_, {"wmctrl", "-i", "-a", Hex(leader)}));
    ExpectWholeAt(origin);
  }
  Shot("restored");
  session_.ExpectClosesWithZero();
}

TEST_P(LauncherUnderWindowManager, OwnMinimiseAfterADragRestoredThroughTheWindowManagerComesBackWhereItWas) {
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
  const unsigned long leader = Leader();
  ASSERT_NE(leader, 0u);
  const Point from = session_.At(kPictureOnly);
  Drag(x_, from, {from.x + 150, from.y + 90});
  const Point dragged{session_.origin().x + 150, session_.origin().y + 90};
  ExpectWholeAt(dragged);

  Click(x_, session_.At(kMinimizeCorner));
  ExpectGone();
  ASSERT_TRUE(RunTool(x_, {"wmctrl", "-i", "-a", Hex(leader)}));
  ExpectWholeAt(dragged);
  session_.ExpectClosesWithZero();
}

TEST_P(LauncherUnderWindowManager, OneTaskBarEntryCarryingTheClientsIconAndClass) {
  const auto windows = session_.Windows();
  ASSERT_EQ(windows.size(), 2u);
  int listed = 0;
  for (unsigned long id : windows) {
    const std::string state = WindowProperty(x_, id, "_NET_WM_STATE").value_or("");
    const bool skips_task_bar = state.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
    const bool skips_pager = state.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos;
    EXPECT_EQ(skips_task_bar, skips_pager) << Hex(id);
    if (!skips_task_bar) ++listed;
    EXPECT_TRUE(WindowProperty(x_, id, "_NET_WM_ICON")) << Hex(id) << " has no icon";
    EXPECT_NE(WindowProperty(x_, id, "WM_CLASS").value_or("").find("\"kavro\", \"Kavro\""), std::string::npos);
  }
  EXPECT_EQ(listed, 1);
  session_.ExpectClosesWithZero();
}

TEST_P(LauncherUnderWindowManager, AClickOnAFullyTransparentMarginGoesToTheWindowBehind) {
  // A window behind the whole launcher.
  auto behind = Program::Start(x_, "xmessage", {"-geometry", "1900x1000+0+0", "behind"});
  ASSERT_TRUE(behind);
  unsigned long behind_id = 0;
  for (int i = 0; i < 50 && !behind_id; ++i) {
    // xmessage does not name its process on its window; its class does.
    if (const auto ids = RunTool(x_, {"xdotool", "search", "--classname", "^xmessage$"})) behind_id = std::stoul(*ids);
    if (!behind_id) std::this_thread::sleep_for(100ms);
  }
  ASSERT_NE(behind_id, 0u);
  // Away from the other window's title bar, over its plain body.
  const unsigned long leader = Leader();
  ASSERT_TRUE(RunTool(x_, {"wmctrl", "-i", "-a", Hex(leader)}));
  ASSERT_TRUE(RunTool(x_, {"wmctrl", "-i", "-r", Hex(leader), "-e", "0,300,200,-1,-1"}));
  ExpectWholeAt({300, 200});

  Click(x_, session_.At(kTransparentMargin));
  std::this_thread::sleep_for(500ms);
  const auto active = RunTool(x_, {"xdotool", "getactivewindow"});
  ASSERT_TRUE(active);
  EXPECT_EQ(std::stoul(*active), behind_id) << "the click did not go through the margin";
  Shot("click-through");

  ASSERT_TRUE(RunTool(x_, {"wmctrl", "-i", "-a", Hex(leader)}));
  std::this_thread::sleep_for(300ms);
  session_.ExpectClosesWithZero();
}

INSTANTIATE_TEST_SUITE_P(Desktops, LauncherUnderWindowManager, ::testing::Values("xfwm4", "openbox"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

// Where the launcher first shows: centred on the work area, inside it even on
// a screen smaller than the launcher.
TEST(LauncherPlacement, CentredOnTheDisplaysWorkAreaAndInsideIt) {
  if (std::string(KAVRO_CLIENT).empty()) GTEST_SKIP() << "built without the client";
  struct Case {
    int width, height;
    Point expected;
  };
  const Case cases[] = {
      {1920, 1080, {427, 212}},
      {1280, 800, {107, 72}},
      {1024, 600, {0, 0}},  // higher than the screen: its top stays on it
  };
  for (const Case& c : cases) {
    XServer x(c.width, c.height);
    ASSERT_TRUE(x.ok());
    LauncherSession session(x);
    ASSERT_TRUE(session.Prepare());
    ASSERT_TRUE(session.Launch(session.Stamped())) << c.width << "x" << c.height;
    EXPECT_EQ(session.origin().x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(session.origin().y, c.expected.y) << c.width << "x" << c.height;
    session.ExpectClosesWithZero();
  }
}

}  // namespace
