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
#include "launcher/launcher_session.h"
#include "platform/core/utf.h"

namespace {

using namespace kavro::e2e;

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
    ASSERT_TRUE(session_.Prepare());
  }

  // No window manager here: the launcher is driven as soon as it shows.
  void Launch(const std::filesystem::path& client, const std::vector<std::string>& args = {}) {
    ASSERT_TRUE(session_.Launch(client, args, 0ms)) << "the launcher did not come up";
  }

  XServer x_;
  LauncherSession session_{x_};
};

TEST_F(LauncherE2E, BothWindowsMappedTogetherAndTheCloseButtonEndsWithZero) {
  Launch(session_.Stamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
  for (unsigned long id : session_.Windows()) {
    EXPECT_EQ(WindowGeometry(x_, id),
              (Geometry{session_.origin().x, session_.origin().y, kLauncherWidth, kLauncherHeight}));
  }
  std::this_thread::sleep_for(500ms);
  const auto dir = OutputDir("launcher");
  ASSERT_TRUE(Screenshot(x_, dir / "launcher.png"));
  // The picture shows where the control dialog is see-through.
  const auto picture = PixelAt(dir / "launcher.png", session_.At(kPictureOnly).x, session_.At(kPictureOnly).y);
  ASSERT_TRUE(picture);
  EXPECT_NE(*picture, (Rgb{92, 92, 92}));
  EXPECT_NE(*picture, (Rgb{0, 0, 0}));
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, LoginPageFromTheDemoSiteIsRenderedInThePanel) {
  Launch(session_.Stamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  std::this_thread::sleep_for(800ms);  // its first frames
  const auto dir = OutputDir("launcher");
  ASSERT_TRUE(Screenshot(x_, dir / "login-page.png"));
  // A rendered page has text, fields and a button: many colours, where an
  // empty or see-through panel has one or a few.
  const auto pixels = PanelPixels(dir / "login-page.png", session_.origin(), 12);
  EXPECT_GT(std::set<PanelPixel>(pixels.begin(), pixels.end()).size(), 20u);
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, EnterAndEscTypedInTheLoginPageReachThePageAndCloseNothing) {
  Launch(session_.Stamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  std::this_thread::sleep_for(800ms);
  Click(x_, session_.At(kAccountField));
  std::this_thread::sleep_for(300ms);
  for (const char* key : {"t", "e", "s", "t", "e", "r"}) Key(x_, key);
  Key(x_, "Escape");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(session_.Windows().size(), 2u) << "Esc closed the launcher";
  const auto dir = OutputDir("launcher");
  ASSERT_TRUE(Screenshot(x_, dir / "typed.png"));

  // Enter submits the form: the page logs in and shows the server list.
  Key(x_, "Return");
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(Screenshot(x_, dir / "after-enter.png"));
  EXPECT_EQ(session_.Windows().size(), 2u) << "Enter closed the launcher";
  EXPECT_NE(PanelPixels(dir / "typed.png", session_.origin()), PanelPixels(dir / "after-enter.png", session_.origin()))
      << "Enter did not reach the page";
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, WithoutADisplayTheClientSaysSoAndFails) {
  auto app = Program::Start(x_, "/bin/sh", {"-c", "unset DISPLAY; exec \"$0\" 2>&1", session_.Unstamped().string()},
                            {"HOME=" + (session_.sandbox() / "home").string()});
  ASSERT_TRUE(app);
  EXPECT_TRUE(app->WaitForLine("kavro: no display"));
  EXPECT_EQ(app->Wait(), 1);
}

TEST_F(LauncherE2E, CloseButtonWhileTheSettingsTimerRunsEndsWithZeroWithoutReadingTheTag) {
  Launch(session_.Unstamped());
  Click(x_, session_.At(kCloseButton));
  EXPECT_EQ(session_.app().Wait(15s), 0);
  // No load ran, so no box was shown and nothing was installed.
  for (const std::string& line : session_.app().AllLines())
    EXPECT_EQ(line.find("KAVRO_TIMING tick"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(session_.sandbox() / "data/applications/kavro-plain.desktop"));
}

TEST_F(LauncherE2E, DraggingThePictureMovesBothWindows) {
  Launch(session_.Stamped());
  const Point from = session_.At(kPictureOnly);
  Drag(x_, from, {from.x + 120, from.y + 70});
  const Geometry target{session_.origin().x + 120, session_.origin().y + 70, kLauncherWidth, kLauncherHeight};
  for (unsigned long id : session_.Windows()) EXPECT_EQ(WaitForGeometry(x_, id, target), target);
  session_.MovedTo({target.x, target.y});
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, MinimiseRectangleIncludesItsBottomRightCornerAndNoMore) {
  Launch(session_.Stamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
  // One pixel right of the corner: only a move loop, which a click without
  // motion ends where it began.
  Click(x_, session_.At({kMinimizeCorner.x + 1, kMinimizeCorner.y}));
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(session_.Windows().size(), 2u);
  Click(x_, session_.At({kMinimizeCorner.x, kMinimizeCorner.y + 1}));
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(session_.Windows().size(), 2u);

  Click(x_, session_.At(kMinimizeCorner));
  for (int i = 0; i < 50 && !session_.Windows().empty(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(session_.Windows().empty()) << "the launcher did not minimise";
}

TEST_F(LauncherE2E, EachPortalButtonOpensItsOwnAddressInTheDefaultBrowser) {
  Launch(session_.Stamped());
  // Once the login page has completed, the addresses it publishes replace the
  // channel's; for customer service it answers no address, so the channel's
  // stays.
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  std::this_thread::sleep_for(300ms);
  const std::string site = session_.login_url().substr(0, session_.login_url().rfind('/'));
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
    Click(x_, session_.At(c.at));
    const auto args = session_.BrowserArguments();
    ASSERT_TRUE(args) << "no browser was started for " << c.button;
    EXPECT_EQ(*args, std::vector<std::string>{c.address}) << c.button;
  }
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, AClickOnTheMinimiseButtonItselfMinimises) {
  Launch(session_.Stamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
  Click(x_, session_.At(kMinimizeBar));
  for (int i = 0; i < 50 && !session_.Windows().empty(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(session_.Windows().empty()) << "the launcher did not minimise";
}

TEST_F(LauncherE2E, ClientDeeperThanAPathBufferLoadsItsTag) {
  std::string folder;
  while (session_.sandbox().root().string().size() + folder.size() < 300) folder += std::string(50, 'd') + "/";
  session_.sandbox().MakeDir(folder);
  const auto client = session_.Stamped(folder + "kavro-deep");
  ASSERT_GT(client.string().size(), 300u);
  Launch(client);
  // The login page named by the tag loads: the tag was read.
  EXPECT_TRUE(session_.app().WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, UnstampedClientTellsOnceThatNoPageIsConfiguredAndGoesOn) {
  Launch(session_.Unstamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
  // The box: one more window of the client, not of the launcher's size.
  auto boxes = [&] { return WindowsOf(x_, session_.app().pid()).size() - session_.Windows().size(); };
  for (int i = 0; i < 50 && boxes() == 0; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(boxes(), 1u);
  std::this_thread::sleep_for(2500ms);  // ticks keep coming while it is open
  EXPECT_EQ(boxes(), 1u);
  Key(x_, "Return");
  for (int i = 0; i < 50 && boxes() != 0; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(boxes(), 0u);
  std::this_thread::sleep_for(2500ms);  // the timer is gone
  EXPECT_EQ(boxes(), 0u);
  EXPECT_EQ(session_.Windows().size(), 2u);

  // Without a channel the portal buttons open the empty address.
  Click(x_, session_.At(kPayButton));
  const auto args = session_.BrowserArguments();
  ASSERT_TRUE(args) << "no browser was started";
  EXPECT_EQ(*args, std::vector<std::string>{""});
  session_.ExpectClosesWithZero();
}

TEST_F(LauncherE2E, ShortcutsAppearInTheSandboxUnlessTheCommandLineSaysNoshortcut) {
  const std::string entry = std::string(kShortcutName) + ".desktop";
  session_.sandbox().MakeDir("home/Desktop");
  {
    Launch(session_.Stamped(), {"noshortcut"});
    ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(std::filesystem::exists(session_.sandbox() / "data/applications" / entry));
    EXPECT_FALSE(std::filesystem::exists(session_.sandbox() / "home/Desktop" / entry));
    session_.ExpectClosesWithZero();
  }
  Launch(session_.Stamped());
  ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING tick", 15s));
  const auto launcher = session_.sandbox() / "data/applications" / entry;
  for (int i = 0; i < 30 && !std::filesystem::exists(launcher); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(std::filesystem::exists(launcher));
  EXPECT_TRUE(std::filesystem::exists(session_.sandbox() / "home/Desktop" / entry));
  session_.ExpectClosesWithZero();
}

}  // namespace
