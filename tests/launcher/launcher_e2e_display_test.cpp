// The real client end to end: a copy stamped by the operators' tool for the
// demo site, on an X server of the test's own, driven with real X input, with
// HOME and the XDG folders in a sandbox whose default browser is a recording
// script. The screenshots stay under Testing/e2e/launcher.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/portal_host.h"
#include "e2e/harness.h"
#include "platform/core/utf.h"
#include "platform/shell/scratch.h"

#ifndef KAVRO_CLIENT
#define KAVRO_CLIENT ""
#define KAVRO_TAG_TOOL ""
#define KAVRO_DEMO_SITE ""
#endif

namespace {

using namespace kavro::e2e;
using kavro::testing::ScratchDir;

constexpr int kWidth = 1065;
constexpr int kHeight = 655;
constexpr char kShortcutName[] = "卡沃传说测试";
constexpr char kSpid[] = "e2e7";

// The launcher's places, in client coordinates of both windows.
constexpr Point kCloseButton{kWidth - 170, 121};
constexpr Point kHomeButton{340, 548};
constexpr Point kForumButton{482, 548};
constexpr Point kServiceButton{624, 548};
constexpr Point kPayButton{766, 548};
constexpr Point kMinimizeBar{853, 126};              // the minimise button's own (opaque) pixels
constexpr Point kMinimizeCorner{kWidth - 197, 135};  // bottom-right, inclusive
constexpr Point kPictureOnly{532, 60};               // the picture where the control dialog is see-through
constexpr Point kAccountField{667, 268};             // the login page's account field

// The browser's panel, in client coordinates.
constexpr int kPanelLeft = 228, kPanelTop = 179, kPanelWidth = 603, kPanelHeight = 321;

using PanelPixel = std::tuple<int, int, int>;

// The browser panel's pixels of a screenshot on a grid `step` pixels apart,
// read in one go.
std::vector<PanelPixel> PanelPixels(const std::filesystem::path& png, Point origin, int step = 6) {
  std::vector<PanelPixel> pixels;
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    for (int y = origin.y + kPanelTop + 5; y < origin.y + kPanelTop + kPanelHeight && y < height; y += step) {
      for (int x = origin.x + kPanelLeft + 5; x < origin.x + kPanelLeft + kPanelWidth && x < width; x += step) {
        std::uint32_t v = 0;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        pixels.push_back({(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
      }
    }
  }
  cairo_surface_destroy(image);
  return pixels;
}

class LauncherE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(KAVRO_CLIENT).empty()) GTEST_SKIP() << "built without the client";
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    site_ = Program::Start(x_, KAVRO_DEMO_SITE, {"--port", "0"});
    ASSERT_TRUE(site_);
    const auto address = site_->WaitForLine("http://");
    ASSERT_TRUE(address) << "the demo site did not start";
    loginUrl_ = *address + "login.html";

    record_ = sandbox_ / "browser-argv";
    const auto browser = kavro::testing::WriteRecordingProgram(sandbox_, "bin/recording-browser", record_);
    kavro::testing::RegisterHttpHandler(sandbox_, "recording-browser", "\"" + browser.string() + "\" %u");
  }

  // A copy of the client stamped for the demo site.
  std::filesystem::path Stamped(const std::string& name = "kavro-e2e") {
    const auto out = sandbox_ / name;
    const auto done = RunTool(x_, {KAVRO_TAG_TOOL, "stamp", "--url", loginUrl_, "--spid", kSpid, "--shortcut",
                                   kShortcutName, KAVRO_CLIENT, out.string()});
    EXPECT_TRUE(done) << "kavro-tag stamp failed";
    return out;
  }

  // An unstamped copy under a name of the test's choosing.
  std::filesystem::path Unstamped(const std::string& name = "kavro-plain") {
    const auto out = sandbox_ / name;
    std::filesystem::copy_file(KAVRO_CLIENT, out, std::filesystem::copy_options::overwrite_existing);
    return out;
  }

  // Starts the client with its standard error joined to its output, so that
  // its timing lines can be waited for; the launcher is on the display when
  // this returns.
  void Launch(const std::filesystem::path& client, std::vector<std::string> args = {}) {
    std::vector<std::string> argv = {"-c", "exec \"$0\" \"$@\" 2>&1", client.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    app_ = Program::Start(
        x_, "/bin/sh", argv,
        {"HOME=" + (sandbox_ / "home").string(), "XDG_DATA_HOME=" + (sandbox_ / "data").string(),
         "XDG_CONFIG_HOME=" + (sandbox_ / "config").string(), "XDG_CACHE_HOME=" + (sandbox_ / "cache").string(),
         "XDG_CURRENT_DESKTOP=", "KAVRO_TRACE_TIMING=1"});
    ASSERT_TRUE(app_);
    ASSERT_TRUE(WaitForWindow(x_, app_->pid(), kWidth, kHeight, 20s)) << "the launcher did not come up";
    const auto windows = LauncherWindows();
    ASSERT_EQ(windows.size(), 2u);
    const auto g = WindowGeometry(x_, windows[0]);
    ASSERT_TRUE(g);
    origin_ = {g->x, g->y};
  }

  std::vector<unsigned long> LauncherWindows() {
    std::vector<unsigned long> out;
    for (unsigned long id : WindowsOf(x_, app_->pid())) {
      const auto g = WindowGeometry(x_, id);
      if (g && g->width == kWidth && g->height == kHeight) out.push_back(id);
    }
    return out;
  }

  Point At(Point p) const { return {origin_.x + p.x, origin_.y + p.y}; }

  // What the recording browser was started with, once it was.
  std::optional<std::vector<std::string>> BrowserArguments() {
    auto lines = kavro::testing::AwaitRecord(record_);
    std::filesystem::remove(record_);
    return lines;
  }

  void ExpectClosesWithZero() {
    Click(x_, At(kCloseButton));
    EXPECT_EQ(app_->Wait(15s), 0);
  }

  XServer x_;
  ScratchDir sandbox_;
  std::filesystem::path record_;
  std::unique_ptr<Program> site_;
  std::unique_ptr<Program> app_;
  std::string loginUrl_;
  Point origin_;
};

TEST_F(LauncherE2E, BothWindowsMappedTogetherAndTheCloseButtonEndsWithZero) {
  Launch(Stamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING tick", 15s));
  for (unsigned long id : LauncherWindows()) {
    EXPECT_EQ(WindowGeometry(x_, id), (Geometry{origin_.x, origin_.y, kWidth, kHeight}));
  }
  std::this_thread::sleep_for(500ms);
  const auto dir = OutputDir("launcher");
  ASSERT_TRUE(Screenshot(x_, dir / "launcher.png"));
  // The picture shows where the control dialog is see-through.
  const auto picture = PixelAt(dir / "launcher.png", At(kPictureOnly).x, At(kPictureOnly).y);
  ASSERT_TRUE(picture);
  EXPECT_NE(*picture, (Rgb{92, 92, 92}));
  EXPECT_NE(*picture, (Rgb{0, 0, 0}));
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, LoginPageFromTheDemoSiteIsRenderedInThePanel) {
  Launch(Stamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  std::this_thread::sleep_for(800ms);  // its first frames
  const auto dir = OutputDir("launcher");
  ASSERT_TRUE(Screenshot(x_, dir / "login-page.png"));
  // A rendered page has text, fields and a button: many colours, where an
  // empty or see-through panel has one or a few.
  const auto pixels = PanelPixels(dir / "login-page.png", origin_, 12);
  EXPECT_GT(std::set<PanelPixel>(pixels.begin(), pixels.end()).size(), 20u);
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, EnterAndEscTypedInTheLoginPageReachThePageAndCloseNothing) {
  Launch(Stamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  std::this_thread::sleep_for(800ms);
  Click(x_, At(kAccountField));
  std::this_thread::sleep_for(300ms);
  for (const char* key : {"t", "e", "s", "t", "e", "r"}) Key(x_, key);
  Key(x_, "Escape");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(LauncherWindows().size(), 2u) << "Esc closed the launcher";
  const auto dir = OutputDir("launcher");
  ASSERT_TRUE(Screenshot(x_, dir / "typed.png"));

  // Enter submits the form: the page logs in and shows the server list.
  Key(x_, "Return");
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(Screenshot(x_, dir / "after-enter.png"));
  EXPECT_EQ(LauncherWindows().size(), 2u) << "Enter closed the launcher";
  EXPECT_NE(PanelPixels(dir / "typed.png", origin_), PanelPixels(dir / "after-enter.png", origin_))
      << "Enter did not reach the page";
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, WithoutADisplayTheClientSaysSoAndFails) {
  auto app = Program::Start(x_, "/bin/sh", {"-c", "unset DISPLAY; exec \"$0\" 2>&1", Unstamped().string()},
                            {"HOME=" + (sandbox_ / "home").string()});
  ASSERT_TRUE(app);
  EXPECT_TRUE(app->WaitForLine("kavro: no display"));
  EXPECT_EQ(app->Wait(), 1);
}

TEST_F(LauncherE2E, CloseButtonWhileTheSettingsTimerRunsEndsWithZeroWithoutReadingTheTag) {
  Launch(Unstamped());
  Click(x_, At(kCloseButton));
  EXPECT_EQ(app_->Wait(15s), 0);
  // No load ran, so no box was shown and nothing was installed.
  for (const std::string& line : app_->AllLines()) EXPECT_EQ(line.find("KAVRO_TIMING tick"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(sandbox_ / "data/applications/kavro-plain.desktop"));
}

TEST_F(LauncherE2E, DraggingThePictureMovesBothWindows) {
  Launch(Stamped());
  const Point from = At(kPictureOnly);
  Drag(x_, from, {from.x + 120, from.y + 70});
  const Geometry target{origin_.x + 120, origin_.y + 70, kWidth, kHeight};
  for (unsigned long id : LauncherWindows()) EXPECT_EQ(WaitForGeometry(x_, id, target), target);
  origin_ = {target.x, target.y};
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, MinimiseRectangleIncludesItsBottomRightCornerAndNoMore) {
  Launch(Stamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING tick", 15s));
  // One pixel right of the corner: only a move loop, which a click without
  // motion ends where it began.
  Click(x_, At({kMinimizeCorner.x + 1, kMinimizeCorner.y}));
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(LauncherWindows().size(), 2u);
  Click(x_, At({kMinimizeCorner.x, kMinimizeCorner.y + 1}));
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(LauncherWindows().size(), 2u);

  Click(x_, At(kMinimizeCorner));
  for (int i = 0; i < 50 && !LauncherWindows().empty(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(LauncherWindows().empty()) << "the launcher did not minimise";
}

TEST_F(LauncherE2E, EachPortalButtonOpensItsOwnAddressInTheDefaultBrowser) {
  Launch(Stamped());
  // Once the login page has completed, the addresses it publishes replace the
  // channel's; for customer service it answers no address, so the channel's
  // stays.
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  std::this_thread::sleep_for(300ms);
  const std::string site = loginUrl_.substr(0, loginUrl_.rfind('/'));
  const std::string channel = "http://" + kavro::platform::ToUtf8(kPortalRedirectHost);
  const struct {
    const char* button;
    Point at;
    std::string address;
  } cases[] = {
      {"home", kHomeButton, site + "/url.php?url=main&spid=demo"},
      {"forum", kForumButton, site + "/url.php?url=bbs&spid=demo"},
      {"service", kServiceButton, channel + "/url.php?url=kf&spid=" + kSpid},
      {"pay", kPayButton, site + "/url.php?url=pay&spid=demo"},
  };
  for (const auto& c : cases) {
    Click(x_, At(c.at));
    const auto args = BrowserArguments();
    ASSERT_TRUE(args) << "no browser was started for " << c.button;
    EXPECT_EQ(*args, std::vector<std::string>{c.address}) << c.button;
  }
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, AClickOnTheMinimiseButtonItselfMinimises) {
  Launch(Stamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING tick", 15s));
  Click(x_, At(kMinimizeBar));
  for (int i = 0; i < 50 && !LauncherWindows().empty(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(LauncherWindows().empty()) << "the launcher did not minimise";
}

TEST_F(LauncherE2E, ClientDeeperThanAPathBufferLoadsItsTag) {
  std::string folder;
  while (sandbox_.root().string().size() + folder.size() < 300) folder += std::string(50, 'd') + "/";
  sandbox_.MakeDir(folder);
  const auto client = Stamped(folder + "kavro-deep");
  ASSERT_GT(client.string().size(), 300u);
  Launch(client);
  // The login page named by the tag loads: the tag was read.
  EXPECT_TRUE(app_->WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, UnstampedClientTellsOnceThatNoPageIsConfiguredAndGoesOn) {
  Launch(Unstamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING tick", 15s));
  // The box: one more window of the client, not of the launcher's size.
  auto boxes = [&] { return WindowsOf(x_, app_->pid()).size() - LauncherWindows().size(); };
  for (int i = 0; i < 50 && boxes() == 0; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(boxes(), 1u);
  std::this_thread::sleep_for(2500ms);  // ticks keep coming while it is open
  EXPECT_EQ(boxes(), 1u);
  Key(x_, "Return");
  for (int i = 0; i < 50 && boxes() != 0; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(boxes(), 0u);
  std::this_thread::sleep_for(2500ms);  // the timer is gone
  EXPECT_EQ(boxes(), 0u);
  EXPECT_EQ(LauncherWindows().size(), 2u);

  // Without a channel the portal buttons open the empty address.
  Click(x_, At(kPayButton));
  const auto args = BrowserArguments();
  ASSERT_TRUE(args) << "no browser was started";
  EXPECT_EQ(*args, std::vector<std::string>{""});
  ExpectClosesWithZero();
}

TEST_F(LauncherE2E, ShortcutsAppearInTheSandboxUnlessTheCommandLineSaysNoshortcut) {
  const std::string entry = std::string(kShortcutName) + ".desktop";
  sandbox_.MakeDir("home/Desktop");
  {
    Launch(Stamped(), {"noshortcut"});
    ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING tick", 15s));
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(std::filesystem::exists(sandbox_ / "data/applications" / entry));
    EXPECT_FALSE(std::filesystem::exists(sandbox_ / "home/Desktop" / entry));
    ExpectClosesWithZero();
  }
  Launch(Stamped());
  ASSERT_TRUE(app_->WaitForLine("KAVRO_TIMING tick", 15s));
  const auto launcher = sandbox_ / "data/applications" / entry;
  for (int i = 0; i < 30 && !std::filesystem::exists(launcher); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::exists(launcher));
  EXPECT_TRUE(std::filesystem::exists(sandbox_ / "home/Desktop" / entry));
  ExpectClosesWithZero();
}

}  // namespace
