// The game window end to end: a small program shows it maximised with the
// demo site's game page on an X server of the test's own, driven by real X
// input (xdotool) and looked at through screenshots (kept under
// Testing/e2e/game-*). Under a desktop window manager too, for its taskbar
// entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/harness.h"
#include "platform/shell/scratch.h"

#ifndef GAME_WINDOW_DEMO
#define GAME_WINDOW_DEMO ""
#define KAVRO_DEMO_SITE ""
#endif

namespace {

using namespace kavro::e2e;
namespace fs = std::filesystem;

// The caption buttons of the maximised window on a 1920 x 1080 screen
// without panels: the window stands at (-8, -8), its buttons one pixel below
// the screen's top.
constexpr Point kCloseButton{1911, 10};
constexpr Point kRestoreButton{1891, 10};
constexpr Point kSettingsButton{1821, 10};
constexpr Point kPayButton{1661, 10};
// The menu's anchor: the Settings button's top-right corner in window
// coordinates (1848, 9), taken as client coordinates, 27 pixels up.
constexpr Point kMenuAnchor{1848, 23 + 9 - 27};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether any file under the folder holds `text`.
bool AnyFileHolds(const fs::path& folder, const std::string& text);

// Waits (the engine writes its files in its own time) until whether any file
// under the folder holds `text` is `expected`; what it is then.
bool WaitUntilHeld(const fs::path& folder, const std::string& text, bool expected) {
  for (int i = 0; i < 100 && AnyFileHolds(folder, text) != expected; ++i) std::this_thread::sleep_for(100ms);
  return AnyFileHolds(folder, text);
}

bool AnyFileHolds(const fs::path& folder, const std::string& text) {
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    if (it->is_regular_file(ignored) && ReadAll(it->path()).find(text) != std::string::npos) return true;
  return false;
}

class GameWindowE2E : public ::testing::Test {
 protected:
  void Start(const char* windowManager = nullptr, bool loginFirst = false) {
    if (std::string(GAME_WINDOW_DEMO).empty()) GTEST_SKIP() << "built without the presenter";
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    if (windowManager) {
      wm_ = StartWindowManager(x_, windowManager);
      ASSERT_TRUE(wm_) << windowManager << " did not come up";
    }
    site_ = Program::Start(x_, KAVRO_DEMO_SITE, {"--port", "0"});
    const auto origin = site_ ? site_->WaitForLine("http://") : std::nullopt;
    ASSERT_TRUE(origin) << "the demo site did not start";
    origin_ = *origin;
    record_ = sandbox_ / "browser-argv";
    const auto browser = kavro::testing::WriteRecordingProgram(sandbox_, "bin/recording-browser", record_);
    kavro::testing::RegisterHttpHandler(sandbox_, "recording-browser", "\"" + browser.string() + "\" %u");

    std::vector<std::string> args = {origin_ + "game.html?server_name=%E4%B8%80%E5%8C%BA&client=1",
                                     origin_ + "url.php?url=pay&spid=e2e&from=game"};
    if (loginFirst) args.push_back(origin_ + "login.html?name=tester");
    app_ = Program::Start(
        x_, GAME_WINDOW_DEMO, args,
        {SandboxHome(sandbox_.root()), "XDG_DATA_HOME=" + (sandbox_ / "data").string(),
         "XDG_CONFIG_HOME=" + (sandbox_ / "config").string(), "XDG_CONFIG_DIRS=" + (sandbox_ / "xdg").string(),
         "XDG_CACHE_HOME=" + (sandbox_ / "cache").string(), "XDG_CURRENT_DESKTOP="});
    ASSERT_TRUE(app_);
    ASSERT_TRUE(app_->WaitForLine("READY", 20s)) << "the game window did not come up";
    ASSERT_TRUE(WaitForState("maximized"));
    ASSERT_TRUE(PageFillsClient()) << "the game page did not come up over the client area";
  }

  // Waits until the window's last reported state is `state`.
  bool WaitForState(const std::string& state) { return WaitForLast("STATE ", state); }
  bool WaitForLast(const std::string& prefix, const std::string& value, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (Last(prefix) == value) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The rest of the last line the program printed that starts with `prefix`.
  std::string Last(const std::string& prefix) {
    std::string last;
    for (const std::string& line : app_->AllLines())
      if (line.rfind(prefix, 0) == 0) last = line.substr(prefix.size());
    return last;
  }

  // The page reports the client area's size as its own; the last CLIENT
  // line is the window's, the last PAGE line the page's.
  bool PageFillsClient(std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      const std::string client = Last("CLIENT ");
      if (!client.empty() && client == Last("PAGE ")) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // The windows of the program on the display besides `known`.
  std::vector<unsigned long> NewWindows(const std::vector<unsigned long>& known) {
    std::vector<unsigned long> out;
    for (unsigned long id : WindowsOf(x_, app_->pid()))
      if (std::find(known.begin(), known.end(), id) == known.end()) out.push_back(id);
    return out;
  }
  // Waits for a window (a menu, a message box) to come up on the screen
  // after `action`; GTK's own helper windows off the screen do not count.
  std::optional<unsigned long> AfterNewWindow(const std::function<void()>& action) {
    const auto before = WindowsOf(x_, app_->pid());
    action();
    for (int i = 0; i < 100; ++i) {
      for (unsigned long id : NewWindows(before))
        if (const auto g = WindowGeometry(x_, id); g && g->x >= 0 && g->y >= 0 && g->width > 1) return id;
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }
  void Shoot(const std::string& name) {
    std::this_thread::sleep_for(300ms);
    Screenshot(x_, OutputDir("game-" + suite_) / (name + ".png"));
  }

  XServer x_;
  kavro::testing::ScratchDir sandbox_;
  std::unique_ptr<Program> wm_, site_, app_;
  std::string origin_;
  fs::path record_;
  std::string suite_ = "window";
};

TEST_F(GameWindowE2E, F8AndTheMenusFullScreenCoverTheScreenAndComeBackMaximised) {
  Start();
  // A click into the game gives the page the keyboard: the page shows the
  // last key it got in its top-right corner.
  Click(x_, {960, 600});
  Shoot("maximized");
  Key(x_, "F8");
  ASSERT_TRUE(WaitForState("fullscreen"));
  // From maximised the client area is the screen.
  EXPECT_TRUE(WaitForLast("CLIENT ", "1920 1080"));
  EXPECT_TRUE(PageFillsClient());
  Shoot("fullscreen-f8");
  Key(x_, "F8");
  ASSERT_TRUE(WaitForState("maximized"));
  EXPECT_TRUE(WaitForLast("CLIENT ", "1920 1057"));
  EXPECT_TRUE(PageFillsClient());

  ASSERT_TRUE(AfterNewWindow([&] { Click(x_, kSettingsButton); })) << "no menu";
  Key(x_, "Down");
  Key(x_, "Return");
  ASSERT_TRUE(WaitForState("fullscreen")) << "全屏 F8";
  EXPECT_TRUE(WaitForLast("CLIENT ", "1920 1080"));
  EXPECT_TRUE(PageFillsClient());
  Shoot("fullscreen-menu");
  Key(x_, "F8");
  EXPECT_TRUE(WaitForState("maximized"));
}

TEST_F(GameWindowE2E, CloseAsksNoKeepsTheGameYesTellsTheOwner) {
  Start();
  const auto box = AfterNewWindow([&] { Click(x_, kCloseButton); });
  ASSERT_TRUE(box) << "no question";
  Shoot("close-question");
  Key(x_, "Escape");  // the box's No
  ASSERT_TRUE(WaitUntilOffScreen(x_, *box));
  std::this_thread::sleep_for(500ms);  // time for a message that must not come
  EXPECT_EQ(Last("GAME_CLOSED"), "");
  EXPECT_EQ(Last("STATE "), "maximized");

  ASSERT_TRUE(AfterNewWindow([&] { Click(x_, kCloseButton); }));
  Key(x_, "Return");  // the box's default answer, Yes
  EXPECT_TRUE(app_->WaitForLine("GAME_CLOSED 100 100"));
  EXPECT_EQ(app_->Wait(), 0);
}

TEST_F(GameWindowE2E, TheMenuOpensAtItsAnchorAndStartAtBootWritesAndRemovesTheAutostartEntry) {
  Start();
  const auto menu = AfterNewWindow([&] { Click(x_, kSettingsButton); });
  ASSERT_TRUE(menu) << "no menu";
  Shoot("menu");
  const auto g = WindowGeometry(x_, *menu);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->y, kMenuAnchor.y);
  // Too wide to open right of the anchor, the menu opens left of it, on the
  // screen.
  EXPECT_LE(std::abs(g->x + g->width - kMenuAnchor.x), 1) << g->x << " + " << g->width;
  Key(x_, "Escape");
  ASSERT_TRUE(WaitUntilOffScreen(x_, *menu));

  // The user's own autostart folder: start at login needs no administrator.
  const fs::path entry = sandbox_ / "config/autostart/game_window_demo.desktop";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    ASSERT_TRUE(AfterNewWindow([&] { Click(x_, kSettingsButton); }));
    Key(x_, "Down");
    Key(x_, "Down");
    const auto message = AfterNewWindow([&] { Key(x_, "Return"); });
    ASSERT_TRUE(message) << "no result message";
    Shoot(on ? "start-at-boot-on" : "start-at-boot-off");
    Key(x_, "Return");
    // The game window takes clicks again once the message's loop has ended.
    ASSERT_TRUE(WaitUntilOffScreen(x_, *message));
    for (int i = 0; i < 50 && fs::exists(entry) != on; ++i) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fs::exists(entry), on);
  }
}

TEST_F(GameWindowE2E, ClearingTheCacheRemovesTheCachedPagesAndKeepsTheCookie) {
  Start(nullptr, true);
  const fs::path cache = sandbox_ / "cache";
  const fs::path data = sandbox_ / "data";
  ASSERT_TRUE(WaitUntilHeld(cache, "loginRefUrl", true)) << "the game's script was not cached";
  ASSERT_TRUE(WaitUntilHeld(data, "kavro_session", true)) << "no login cookie";

  ASSERT_TRUE(AfterNewWindow([&] { Click(x_, kSettingsButton); }));
  Key(x_, "Down");
  Key(x_, "Down");
  Key(x_, "Down");
  ASSERT_TRUE(AfterNewWindow([&] { Key(x_, "Return"); })) << "no question";
  Shoot("clear-cache-question");
  ASSERT_TRUE(AfterNewWindow([&] { Key(x_, "Return"); })) << "no done message";
  Shoot("clear-cache-done");
  Key(x_, "Return");
  EXPECT_FALSE(WaitUntilHeld(cache, "loginRefUrl", false)) << "the cached script stayed";
  EXPECT_TRUE(AnyFileHolds(data, "kavro_session")) << "the cookie went";
}

TEST_F(GameWindowE2E, PayOpensTheDefaultBrowserWithTheCurrentPayAddress) {
  Start();
  Click(x_, kPayButton);
  const auto lines = kavro::testing::AwaitRecord(record_);
  ASSERT_TRUE(lines) << "the browser was not started";
  EXPECT_EQ(*lines, std::vector<std::string>{origin_ + "url.php?url=pay&spid=e2e&from=game"});
}

TEST_F(GameWindowE2E, ThePageFollowsEverySizeTheUserDragsTheWindowTo) {
  Start();
  Click(x_, kRestoreButton);
  ASSERT_TRUE(WaitForState("normal"));
  // The restored window is 1000 x 600, centred on the screen.
  ASSERT_TRUE(WaitForLast("RECT ", "460 240 1460 840"));
  EXPECT_TRUE(PageFillsClient());
  struct Case {
    const char* name;
    Point from, to;
    const char* rect;
  } cases[] = {
      {"smaller by the bottom-right corner", {1458, 838}, {1200, 700}, "460 240 1202 702"},
      {"larger by the bottom-right corner", {1200, 700}, {1700, 1000}, "460 240 1702 1002"},
      {"wider by the left edge", {461, 500}, {300, 500}, "299 240 1702 1002"},
      {"narrower by the right edge", {1700, 600}, {1000, 600}, "299 240 1002 1002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(x_, c.from, c.to);
    EXPECT_TRUE(WaitForLast("RECT ", c.rect)) << Last("RECT ");
    EXPECT_TRUE(PageFillsClient());
  }
  Shoot("dragged");
}

class GameWindowUnderWindowManager : public GameWindowE2E, public ::testing::WithParamInterface<const char*> {};

// The game window's own taskbar entry: the windows of the program that the
// desktop lists (no skip-taskbar state).
TEST_P(GameWindowUnderWindowManager, HasATaskbarEntryOfItsOwnButNoneInFullScreen) {
  suite_ = std::string("wm-") + GetParam();
  Start(GetParam());
  const auto listed = [&] {
    int count = 0;
    for (unsigned long id : WindowsOf(x_, app_->pid())) {
      const auto state = WindowProperty(x_, id, "_NET_WM_STATE");
      if (!state || state->find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos) ++count;
    }
    return count;
  };
  const auto waitListed = [&](int expected) {
    for (int i = 0; i < 50 && listed() != expected; ++i) std::this_thread::sleep_for(100ms);
    const int seen = listed();
    if (seen != expected)
      for (unsigned long id : WindowsOf(x_, app_->pid()))
        std::cerr << "window " << id << ": " << WindowProperty(x_, id, "_NET_WM_STATE").value_or("no state") << "\n";
    return seen;
  };
  EXPECT_EQ(waitListed(1), 1);
  Shoot("maximized");
  Key(x_, "F8");
  ASSERT_TRUE(WaitForState("fullscreen"));
  EXPECT_EQ(Last("TASKBAR "), "none");
  EXPECT_EQ(waitListed(0), 0);
  Shoot("fullscreen");
  Key(x_, "F8");
  ASSERT_TRUE(WaitForState("maximized"));
  EXPECT_EQ(waitListed(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Desktops, GameWindowUnderWindowManager, ::testing::Values("xfwm4", "openbox"));

}  // namespace
