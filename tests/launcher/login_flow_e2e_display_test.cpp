// The whole visit to the game with the real client, the real engine and real
// X input on the demo site: log in, choose a server, the launcher gives way to
// the maximised game window with the server in its caption; closing the game
// (after its question) brings the launcher back, and the next choice shows the
// same game window again.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <string>
#include <thread>

#include "app/portal_host.h"
#include "launcher/launcher_session.h"
#include "platform/core/utf.h"

namespace {

using namespace kavro::e2e;

constexpr Point kFirstServer{646, 287};   // 一区·青龙
constexpr Point kSecondServer{646, 332};  // 二区·白虎
constexpr Point kFramedLink{676, 251};    // the server list's 框架服: a page with a frame
constexpr Point kFrameNotice{344, 352};   // in the frame: server_name= without client=1
constexpr Point kFrameEnter{424, 352};    // in the frame: the server's game page
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

class LoginFlowE2E : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }

  void Start(const std::string& query) {
    if (std::string(KAVRO_CLIENT).empty()) GTEST_SKIP() << "built without the client";
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    ASSERT_TRUE(session_.Prepare());
    ASSERT_TRUE(session_.Launch(session_.Stamped("kavro-e2e", query))) << "the launcher did not come up";
    ASSERT_TRUE(session_.app().WaitForLine("KAVRO_TIMING document", 20s)) << "the login page did not complete";
    std::this_thread::sleep_for(800ms);
  }

  void LogIn() {
    Click(x_, session_.At(kAccountField));
    std::this_thread::sleep_for(300ms);
    RunTool(x_, {"xdotool", "type", "tester"});
    Key(x_, "Return");
    std::this_thread::sleep_for(2s);  // the server list
  }

  // The game window: the client's window that covers the screen.
  std::optional<unsigned long> GameWindow(std::chrono::milliseconds timeout = 15s) {
    return WaitForWindow(x_, session_.app().pid(), kScreenWidth, kScreenHeight, timeout);
  }

  void ExpectLauncherGone() {
    for (int i = 0; i < 50 && !session_.Windows().empty(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(session_.Windows().empty()) << "the launcher stayed on the screen";
  }

  // The game's caption strip, left part: the title and the server's name,
  // read from one screenshot in one go.
  std::vector<std::uint32_t> CaptionPixels(const std::string& name) {
    const auto path = OutputDir("login-flow") / (name + ".png");
    EXPECT_TRUE(Screenshot(x_, path));
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(image) >= 400) {
      const unsigned char* data = cairo_image_surface_get_data(image);
      const int stride = cairo_image_surface_get_stride(image);
      for (int y = 4; y < 22; ++y)
        for (int x = 0; x < 400; ++x) {
          std::uint32_t v = 0;
          std::memcpy(&v, data + y * stride + x * 4, 4);
          pixels.push_back(v & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(image);
    return pixels;
  }

  // Answers the game window's close question: Return is its first button, yes.
  void CloseGame(bool yes) {
    Click(x_, {kScreenWidth - 9, 9});
    std::this_thread::sleep_for(1s);
    if (yes) {
      Key(x_, "Return");
    } else {
      Key(x_, "alt+n");
    }
    std::this_thread::sleep_for(1s);
  }

  XServer x_;
  LauncherSession session_{x_};
};

TEST_F(LoginFlowE2E, TheJourneyFromLoginToTheGameAndBackReusesTheGameWindow) {
  LogIn();
  Click(x_, session_.At(kFirstServer));
  const auto game = GameWindow();
  ASSERT_TRUE(game) << "no maximised game window";
  ExpectLauncherGone();
  std::this_thread::sleep_for(1500ms);  // the game page's first frames
  const auto first = CaptionPixels("game-first-server");

  // No: the game goes on.
  CloseGame(false);
  EXPECT_TRUE(GameWindow(2s));
  EXPECT_TRUE(session_.Windows().empty());

  // Yes: the launcher again, with the login page (the player is still logged
  // in, so the servers show).
  CloseGame(true);
  for (int i = 0; i < 50 && session_.Windows().size() < 2; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(session_.Windows().size(), 2u) << "the launcher did not come back";
  EXPECT_FALSE(GameWindow(1s)) << "the game window stayed";
  std::this_thread::sleep_for(2s);
  Screenshot(x_, OutputDir("login-flow") / "launcher-again.png");

  // The next choice: the same game window, the new server in its caption.
  Click(x_, session_.At(kSecondServer));
  const auto again = GameWindow();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *game) << "a second game window was made";
  std::this_thread::sleep_for(1500ms);
  const auto second = CaptionPixels("game-second-server");
  // The title and the icon are the same, the server's name is not.
  ASSERT_EQ(first.size(), 400u * 18u);
  ASSERT_EQ(second.size(), first.size());
  for (int y = 0; y < 18; ++y)
    EXPECT_TRUE(std::equal(first.begin() + y * 400, first.begin() + y * 400 + 60, second.begin() + y * 400));
  EXPECT_NE(first, second) << "the caption does not show the server";

  CloseGame(true);
  for (int i = 0; i < 50 && session_.Windows().size() < 2; ++i) std::this_thread::sleep_for(100ms);
  session_.ExpectClosesWithZero();
}

TEST_F(LoginFlowE2E, AServerChosenInsideAFrameHandsOffTooAndANoticeThereDoesNot) {
  LogIn();
  Click(x_, session_.At(kFramedLink));
  std::this_thread::sleep_for(2s);  // the page with the frame
  Click(x_, session_.At(kFrameNotice));
  EXPECT_FALSE(GameWindow(2s)) << "a notice handed off";
  EXPECT_EQ(session_.Windows().size(), 2u);

  Click(x_, session_.At(kFrameEnter));
  ASSERT_TRUE(GameWindow()) << "no maximised game window";
  ExpectLauncherGone();
  std::this_thread::sleep_for(1500ms);
  CaptionPixels("game-from-a-frame");

  CloseGame(true);
  for (int i = 0; i < 50 && session_.Windows().size() < 2; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(session_.Windows().size(), 2u) << "the launcher did not come back";
  session_.ExpectClosesWithZero();
}

TEST_F(LoginFlowE2E, PortalButtonsUseTheLoginPagesAddressesWhereItGivesOne) {
  // The page names its own pay page; for customer service it answers no
  // address, and the channel's stays.
  Click(x_, session_.At(kPayButton));
  auto args = session_.BrowserArguments();
  ASSERT_TRUE(args) << "no browser was started";
  const std::string origin = session_.login_url().substr(0, session_.login_url().rfind('/'));
  EXPECT_EQ(*args, std::vector<std::string>{origin + "/url.php?url=pay&spid=demo"});

  Click(x_, session_.At(kServiceButton));
  args = session_.BrowserArguments();
  ASSERT_TRUE(args) << "no browser was started";
  const std::string channel =
      "http://" + kavro::platform::ToUtf8(kPortalRedirectHost) + "/url.php?url=kf&spid=" + std::string(kSpid);
  EXPECT_EQ(*args, std::vector<std::string>{channel});
  session_.ExpectClosesWithZero();
}

class OptionLikeAddressE2E : public LoginFlowE2E {
 protected:
  void SetUp() override { Start("?portal=option"); }
};

// A page decides the pay address; one that begins with "-" would be read by
// the browser as an option and is handed to nobody.
TEST_F(OptionLikeAddressE2E, APortalAddressThatLooksLikeAnOptionStartsNoBrowser) {
  Click(x_, session_.At(kPayButton));
  EXPECT_FALSE(session_.BrowserArguments()) << "a browser was started";
  EXPECT_EQ(session_.Windows().size(), 2u);
  session_.ExpectClosesWithZero();
}

}  // namespace
