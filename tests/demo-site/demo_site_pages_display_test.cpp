// The demo site's pages in a real browser engine: what the client calls in
// their scripts, and how they sit in the launcher's panel and the game window.
#include <gtest/gtest.h>

#include <string>

#include "demo-site/site_fixture.h"
#include "demo-site/web_page.h"

namespace kavro::demo_site_test {
namespace {

// The launcher's browser area.
constexpr int kPanelWidth = 603;
constexpr int kPanelHeight = 321;

class DemoSitePages : public RunningSiteTest {};

TEST_F(DemoSitePages, LoginPagePublishesThePortalAddressesAsMethods) {
  WebPage page(kPanelWidth, kPanelHeight);
  ASSERT_TRUE(page.Load(Url("/login.html")));
  struct Case {
    const char* member;
    const char* key;
    const char* type;  // what the member answers
  };
  // Customer service is the channel's own: the page answers a number for it.
  const Case cases[] = {{"loginPayUrl", "pay", "string"},
                        {"loginForumUrl", "bbs", "string"},
                        {"loginServiceUrl", "kf", "number"},
                        {"loginOfficalUrl", "main", "string"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const std::string expected = Origin() + "/url.php?url=" + c.key + "&spid=demo";
    EXPECT_EQ(page.Eval(std::string("typeof ") + c.member + "()"), c.type);
    if (std::string(c.type) == "string") {
      EXPECT_EQ(page.Eval(std::string(c.member) + "()"), expected);
    }
    // The page's own portal links lead to the site's portal pages.
    EXPECT_EQ(page.Eval(std::string("document.querySelector('a[data-portal=") + c.member + "]').href"), expected);
  }
}

TEST_F(DemoSitePages, PlayerLogsInThroughTheFormAndReachesTheGame) {
  WebPage page(kPanelWidth, kPanelHeight);
  ASSERT_TRUE(page.Load(Url("/login.html")));
  ASSERT_TRUE(
      page.Navigate("document.querySelector('input[name=name]').value = '小明';"
                    "document.querySelector('input[name=password]').value = 'pw';"
                    "document.querySelector('form').requestSubmit(), 0"));
  EXPECT_EQ(page.Eval("document.querySelector('.servers h2 b').textContent"), "小明");

  // The session cookie holds: the login page comes back with the servers.
  ASSERT_TRUE(page.Load(Url("/login.html")));
  EXPECT_EQ(page.Eval("document.querySelectorAll('.servers a[href*=\"client=1\"]').length"), "4");

  // Each server link carries both markers; following one opens the game on that server.
  EXPECT_EQ(page.Eval("Array.from(document.querySelectorAll('.servers li a')).every("
                      "  a => a.href.includes('server_name=') && a.href.includes('client=1'))"),
            "true");
  ASSERT_TRUE(page.Navigate("document.querySelectorAll('.servers li a')[1].click(), 0"));
  const std::string address = page.Eval("location.href");
  EXPECT_NE(address.find("client=1&server_name="), std::string::npos) << address;
  EXPECT_EQ(page.Eval("document.getElementById('server').textContent"), "二区·白虎");
}

TEST_F(DemoSitePages, LoginPageFitsThePanelAndStaysCentredInLargerWindows) {
  struct Case {
    const char* path;
    int width;
    int height;
  };
  const Case cases[] = {
      {"/login.html", kPanelWidth, kPanelHeight},
      {"/login.html?name=%E6%B5%8B%E8%AF%95%E7%8E%A9%E5%AE%B6", kPanelWidth, kPanelHeight},
      {"/login.html?name=+", kPanelWidth, kPanelHeight},  // the form with its error line
      {"/login.html", 1000, 600},
      {"/login.html?name=%E6%B5%8B%E8%AF%95%E7%8E%A9%E5%AE%B6", 1000, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
    WebPage page(c.width, c.height);
    ASSERT_TRUE(page.Load(Url(c.path)));
    ASSERT_EQ(page.Eval("innerWidth + 'x' + innerHeight"), std::to_string(c.width) + "x" + std::to_string(c.height));
    // Nothing to scroll, and every part of the panel inside the window.
    EXPECT_EQ(page.Eval("document.documentElement.scrollWidth <= innerWidth && "
                        "document.documentElement.scrollHeight <= innerHeight"),
              "true");
    EXPECT_EQ(page.Eval("Array.from(document.querySelectorAll('.panel *')).every(e => {"
                        "  const r = e.getBoundingClientRect();"
                        "  return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight; })"),
              "true");
    // Dark page on a black ground.
    EXPECT_EQ(page.Eval("getComputedStyle(document.documentElement).backgroundColor"), "rgb(0, 0, 0)");
    EXPECT_EQ(page.Eval("(() => { const r = document.querySelector('.panel').getBoundingClientRect();"
                        "  return Math.abs(r.left - (innerWidth - r.right)) <= 1; })()"),
              "true");
  }
}

TEST_F(DemoSitePages, GamePagePublishesItsReloadAddress) {
  struct Case {
    const char* path;
    const char* reload;
  };
  const Case cases[] = {
      {"/game.html?server_name=a&client=1", "/game.html?server_name=a&client=1&reload=1"},
      {"/game.html?client=1&server_name=b&zone=2", "/game.html?client=1&server_name=b&zone=2&reload=1"},
      {"/game.html", "/game.html?reload=1"},
      {"/game.html?client=1&reload=1", "/game.html?client=1&reload=1"},
      {"/game.html?client=1#top", "/game.html?client=1&reload=1"},
  };
  WebPage page(800, 500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(page.Load(Url(c.path)));
    EXPECT_EQ(page.Eval("loginRefUrl()"), Origin() + c.reload);
  }
}

TEST_F(DemoSitePages, GameShowsTheServerFillsTheWindowAndAnswersKeys) {
  WebPage page(kPanelWidth, kPanelHeight);
  ASSERT_TRUE(page.Load(Url("/game.html?client=1&server_name=%E4%BA%8C%E5%8C%BA%C2%B7%E7%99%BD%E8%99%8E&zone=2")));
  EXPECT_EQ(page.Eval("document.getElementById('server').textContent"), "二区·白虎");
  EXPECT_EQ(page.Eval("document.getElementById('score').textContent.startsWith('得分 0')"), "true");

  const char* canvasSize =
      "(() => { const r = document.getElementById('stage').getBoundingClientRect();"
      "  return r.width + 'x' + r.height; })()";
  EXPECT_EQ(page.Eval(canvasSize), "603x321");
  ASSERT_TRUE(page.Resize(1000, 600));
  EXPECT_EQ(page.Eval(canvasSize), "1000x600");
  EXPECT_EQ(page.EvalUntil("document.getElementById('stage').width >= 1000", "true"), "true")
      << "the drawing buffer follows the window";

  // The scene moves on its own...
  const char* picture = "document.getElementById('stage').toDataURL()";
  const std::string before = page.Eval(picture);
  page.Wait(300);
  EXPECT_NE(page.Eval(picture), before);

  // ...and Esc pauses the round, Enter resumes it.
  auto key = [&](const char* name) {
    page.Eval(std::string("dispatchEvent(new KeyboardEvent('keydown', {key: '") + name + "'})), 0");
  };
  const char* banner =
      "(() => { const b = document.getElementById('banner');"
      "  return b.classList.contains('hidden') ? '' : b.textContent; })()";
  key("Escape");
  EXPECT_EQ(page.Eval(banner), "已暂停按回车或 Esc 继续");
  key("Enter");
  EXPECT_EQ(page.Eval(banner), "");
}

}  // namespace
}  // namespace kavro::demo_site_test
