// The browser control in a dialog on the display: placed over the
// placeholder by the presenter, every navigation seen before it starts,
// cancelled navigations keeping the page, the one-shot document callback,
// page dressing, keys typed into the page and the page script bridge.
// The project's headers before GLib's, whose TRUE and FALSE are macros.
#include "browser/browser_display_fixture.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kavro::browser::test {
namespace {

bool Contains(const std::vector<std::u16string>& seen, std::u16string_view part) {
  return std::any_of(seen.begin(), seen.end(), [&](const std::u16string& s) { return s.find(part) != s.npos; });
}

using PlaceholderTest = BrowserDisplayTest;

TEST_F(PlaceholderTest, ControlTakesTheRectangleFromTheLeftEdgeAndTheWidgetFollowsIt) {
  struct Case {
    int top, right, bottom;
  };
  for (const Case& c : {Case{75, 680, 375}, Case{0, 300, 120}}) {
    SetUp();  // a fresh dialog with its placeholder
    CreateBrowser(c.top, c.right, c.bottom);
    CRect rect;
    Browser().GetWindowRect(&rect);
    Dialog().ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, c.top, c.right, c.bottom)) << c.top;
    EXPECT_EQ(Browser().GetDlgCtrlID(), -1);
    EXPECT_EQ(Browser().GetParent(), &Dialog());
    EXPECT_EQ(Dialog().GetDlgItem(-1), &Browser()) << "the placeholder is gone, the control has its id";

    // The real view sits over the control's rectangle, inside the dialog's
    // window (its client area starts at the window's corner here).
    EXPECT_TRUE(RunUntil([&] {
      const RECT a = WidgetAllocation(Browser());
      return WidgetVisible(Browser()) && a.left == 0 && a.top == c.top && a.right == c.right && a.bottom == c.bottom;
    })) << c.top;
    TearDown();
  }
}

TEST_F(PlaceholderTest, ViewMovesHidesAndShowsWithItsWindow) {
  CreateBrowser();
  Browser().MoveWindow(228, 179, 603, 321, TRUE);
  EXPECT_TRUE(RunUntil([&] {
    const RECT a = WidgetAllocation(Browser());
    return a.left == 228 && a.top == 179 && a.right == 228 + 603 && a.bottom == 179 + 321;
  }));
  Browser().ShowWindow(SW_HIDE);
  EXPECT_TRUE(RunUntil([&] { return !WidgetVisible(Browser()); }));
  Browser().ShowWindow(SW_SHOW);
  EXPECT_TRUE(RunUntil([&] { return WidgetVisible(Browser()); }));
}

TEST_F(PlaceholderTest, DestroyedWindowLeavesTheObjectAndNoBrowser) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  Browser().DestroyWindow();
  EXPECT_EQ(Browser().m_hWnd, nullptr);
  EXPECT_FALSE(Browser().HasBrowser());
  // The object is still the dialog's member and answers safely.
  CStringArray none;
  VARIANT answer = Browser().CallPageScript(u"loginPayUrl", none);
  EXPECT_EQ(answer.vt, VT_BOOL);
  EXPECT_EQ(answer.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Browser().m_pDocument, nullptr);
  Browser().NavigateWithCallbacks(u"about:blank", nullptr, nullptr, nullptr);
  RunFor(100ms);
}

using NavigationTest = BrowserDisplayTest;

TEST_F(NavigationTest, EveryNavigationIsSeenBeforeItStartsFramesIncluded) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/frames.html"));
  EXPECT_TRUE(Contains(m_seen, u"/frames.html"));
  EXPECT_TRUE(Contains(m_seen, u"/frame-inner.html")) << "the frame's own navigation";

  // A link followed inside the frame is seen too, with its readable address.
  m_seen.clear();
  Eval(Browser(), "document.querySelector('iframe').contentDocument.getElementById('notice').click(); true");
  EXPECT_TRUE(RunUntil([&] { return Contains(m_seen, u"server_name=框架服"); }));
}

TEST_F(NavigationTest, CancelledNavigationKeepsThePageAndTheAddress) {
  CreateBrowser();
  m_cancel = [](std::u16string_view address) { return address.find(u"client=1") != address.npos; };
  ASSERT_TRUE(Load(u"/login.html"));
  const std::u16string login = Site(u"/login.html");
  const int documents = Browser().m_nDocuments;

  // Cancelled from inside the page.
  Eval(Browser(), "location.href = '/game.html?server_name=s1&client=1'; true");
  ASSERT_TRUE(RunUntil([&] { return Contains(m_seen, u"client=1"); }));
  RunFor(500ms);
  EXPECT_EQ(std::u16string(Browser().GetLocationURL()), login);
  EXPECT_EQ(std::u16string(Browser().m_strAddress), login);
  EXPECT_EQ(Browser().m_nDocuments, documents) << "no document of the cancelled address";

  // Cancelled when the owner asked for it: the page stays, the address is
  // the one last given.
  const std::u16string game = Site(u"/game.html?client=1&server_name=s2");
  Browser().NavigateWithCallbacks(game.c_str(), &Record, this, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Contains(m_seen, u"server_name=s2"); }));
  RunFor(500ms);
  EXPECT_EQ(std::u16string(Browser().GetLocationURL()), login);
  EXPECT_EQ(std::u16string(Browser().m_strAddress), game);
  EXPECT_EQ(Eval(Browser(), "document.body.className"), "login");
}

TEST_F(NavigationTest, CallbackMayNavigateTheControlAndCancelTheNavigationItSaw) {
  // As the launcher hands off: blank its browser from inside the callback and
  // cancel the hand-off address.
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  const int documents = Browser().m_nDocuments;
  const std::u16string game = Site(u"/game.html?server_name=s1&client=1");
  Browser().NavigateWithCallbacks(
      game.c_str(),
      [](LPCWSTR address, void* context) {
        if (!std::u16string_view(address).ends_with(u"client=1")) return false;
        static_cast<CHtmlCtrl*>(context)->NavigateWithCallbacks(u"about:blank", nullptr, nullptr, nullptr);
        return true;
      },
      &Browser(), nullptr);
  ASSERT_TRUE(WaitForDocuments(documents + 1));
  RunFor(300ms);
  EXPECT_EQ(std::u16string(Browser().GetLocationURL()), u"about:blank");
  EXPECT_EQ(std::u16string(Browser().m_strAddress), u"about:blank");
  EXPECT_EQ(Browser().m_pfnBeforeNavigate, nullptr) << "disarmed from inside";
  EXPECT_EQ(Browser().m_nDocuments, documents + 1) << "only the blank page loaded";
}

TEST_F(NavigationTest, WindowDestroyedFromInsideACallbackEndsTheBrowserSafely) {
  struct Case {
    const char* what;
    bool in_before_navigate;
  };
  for (const Case& c : {Case{"before navigate", true}, Case{"document complete", false}}) {
    SetUp();
    CreateBrowser();
    const std::u16string address = Site(u"/login.html");
    auto destroy = [](CHtmlCtrl* control) { control->DestroyWindow(); };
    if (c.in_before_navigate) {
      Browser().NavigateWithCallbacks(
          address.c_str(),
          [](LPCWSTR, void* context) {
            static_cast<CHtmlCtrl*>(context)->DestroyWindow();
            return false;
          },
          &Browser(), nullptr);
    } else {
      Browser().NavigateWithCallbacks(address.c_str(), nullptr, nullptr, destroy);
    }
    ASSERT_TRUE(RunUntil([&] { return Browser().m_hWnd == nullptr; })) << c.what;
    RunFor(300ms);  // the engine goes once its event is over
    EXPECT_FALSE(Browser().HasBrowser()) << c.what;
    CStringArray none;
    VARIANT answer = Browser().CallPageScript(u"loginPayUrl", none);
    EXPECT_EQ(answer.vt, VT_BOOL) << c.what;
    TearDown();
  }
}

TEST_F(NavigationTest, NullAddressChangesNothing) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  const CString address = Browser().m_strAddress;
  const std::size_t seen = m_seen.size();
  int other_context = 0;
  Browser().NavigateWithCallbacks(
      nullptr, [](LPCWSTR, void*) { return true; }, &other_context, [](CHtmlCtrl*) {});
  EXPECT_EQ(Browser().m_strAddress, address);
  EXPECT_EQ(Browser().m_pfnBeforeNavigate, &Record);
  EXPECT_EQ(Browser().m_pContext, this);
  EXPECT_EQ(Browser().m_pfnDocumentComplete, nullptr) << "the earlier one-shot has fired and stays fired";
  RunFor(300ms);
  EXPECT_EQ(m_seen.size(), seen) << "no navigation";
}

TEST_F(NavigationTest, DocumentCompleteCallbackRunsOncePerNavigation) {
  struct Case {
    const char16_t* path;
  };
  CreateBrowser();
  for (const Case& c : {Case{u"/login.html"}, Case{u"/frames.html"}}) {
    m_oneShots = 0;
    ASSERT_TRUE(Load(c.path));
    RunFor(500ms);  // frames and late loads have had their chance
    EXPECT_EQ(m_oneShots, 1) << std::string(c.path, c.path + 3);
    EXPECT_EQ(Browser().m_pfnDocumentComplete, nullptr);
  }

  // Later documents of the page's own making do not run it again.
  m_oneShots = 0;
  const int documents = Browser().m_nDocuments;
  Eval(Browser(), "location.href = '/slow.html?ms=0'; true");
  ASSERT_TRUE(WaitForDocuments(documents + 1));
  EXPECT_EQ(m_oneShots, 0);
}

TEST_F(NavigationTest, CallbackInstalledFromInsideTheOneShotIsClearedToo) {
  CreateBrowser();
  static int runs = 0;
  runs = 0;
  const std::u16string address = Site(u"/login.html");
  Browser().NavigateWithCallbacks(address.c_str(), nullptr, nullptr, [](CHtmlCtrl* control) {
    ++runs;
    control->m_pfnDocumentComplete = [](CHtmlCtrl*) { ++runs; };
  });
  ASSERT_TRUE(WaitForDocuments(1));
  EXPECT_EQ(Browser().m_pfnDocumentComplete, nullptr);
  Eval(Browser(), "location.reload(); true");
  ASSERT_TRUE(WaitForDocuments(2));
  EXPECT_EQ(runs, 1);
}

using DressingTest = BrowserDisplayTest;

TEST_F(DressingTest, PagesFillTheControlOnBlackWithoutBarsOrBorder) {
  struct Case {
    const char16_t* path;
    unsigned center;  // 0xRRGGBB at the middle of the view, ~0u: not checked
  };
  CreateBrowser();
  for (const Case& c : {Case{u"about:blank", 0x000000u}, Case{u"/slow.html?ms=0", ~0u}}) {
    const int before = Browser().m_nDocuments;
    const std::u16string address = c.path[0] == u'/' ? Site(c.path) : std::u16string(c.path);
    Browser().NavigateWithCallbacks(address.c_str(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(WaitForDocuments(before + 1));
    const std::string name(c.path, c.path + 6);
    EXPECT_EQ(Eval(Browser(), "document.body.style.overflow"), "hidden") << name;
    EXPECT_EQ(Eval(Browser(), "getComputedStyle(document.body).overflow"), "hidden") << name;
    EXPECT_EQ(Eval(Browser(), "getComputedStyle(document.body).borderTopStyle"), "none") << name;
    EXPECT_EQ(Eval(Browser(), "document.body.getAttribute('scroll')"), "no") << name;
    EXPECT_EQ(Eval(Browser(), "innerWidth - document.documentElement.clientWidth"), "0") << name << ": no bar";
    if (c.center != ~0u) {
      EXPECT_EQ(Eval(Browser(), "getComputedStyle(document.body).backgroundColor"), "rgb(0, 0, 0)");
      EXPECT_EQ(ViewPixel(Browser(), 340, 150), c.center) << name;
      EXPECT_EQ(ViewPixel(Browser(), 1, 1), c.center) << name << ": no border";
    }
  }
}

TEST_F(DressingTest, EnterTypedIntoThePageReachesIt) {
  CreateBrowser();
  ASSERT_TRUE(Load(u"/login.html"));
  ASSERT_EQ(Eval(Browser(), "document.activeElement.name"), "name") << "the page focuses its name field";
  Browser().SetFocus();
  ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &Browser(); }));
  RunFor(200ms);

  const int documents = Browser().m_nDocuments;
  m_seen.clear();
  for (const char* key : {"a", "b"}) TypeKey(key);
  ASSERT_TRUE(RunUntil([&] { return Eval(Browser(), "document.activeElement.value") == "ab"; }, 5s));
  TypeKey("Return");

  // The form was sent: the page logs in and shows the server list.
  ASSERT_TRUE(RunUntil([&] { return Contains(m_seen, u"/login.html"); }, 5s)) << "Enter submitted the form";
  ASSERT_TRUE(WaitForDocuments(documents + 1));
  EXPECT_NE(Eval(Browser(), "document.querySelector('.servers') !== null"), "false");
  const std::vector<WPARAM>& keys = Dialog().m_keysSeen;
  EXPECT_NE(std::find(keys.begin(), keys.end(), VK_RETURN), keys.end()) << "offered to pre-translation first";
  EXPECT_NE(Dialog().m_hWnd, nullptr) << "Enter did not end the dialog";
}

}  // namespace
}  // namespace kavro::browser::test

namespace kavro::browser::test {
namespace {

// A picture of the whole display with the login page in a dialog, for people
// to look at: written where KAVRO_SCREENSHOT says.
TEST_F(DressingTest, ScreenshotOfTheLoginPageInADialog) {
  const char* path = std::getenv("KAVRO_SCREENSHOT");
  if (!path) GTEST_SKIP() << "set KAVRO_SCREENSHOT to a .png path";
  CreateBrowser();
  Browser().MoveWindow(228, 179, 603, 321, TRUE);
  ASSERT_TRUE(Load(u"/login.html"));
  RunFor(1500ms);  // painted and presented
  const gchar* argv[] = {"import", "-window", "root", path, nullptr};
  gint status = -1;
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                           nullptr, &status, nullptr));
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace kavro::browser::test
