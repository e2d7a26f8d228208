// Navigations seen before they start, cancelled ones leaving the page as it
// was, and document completion, in the real engine against the demo site.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_fixture.h"

namespace kavro::web::test {
namespace {

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() : m_shown(640, 400) {
    m_shown.Engine().SetBeforeNavigateHook([this](std::u16string_view address) {
      m_seen.emplace_back(address);
      for (const std::u16string& marker : m_cancel_when) {
        if (address.find(marker) != std::u16string_view::npos) return true;
      }
      return false;
    });
  }

  bool Saw(std::u16string_view address) const {
    for (const auto& seen : m_seen) {
      if (seen == address) return true;
    }
    return false;
  }

  ShownEngine m_shown;
  std::vector<std::u16string> m_seen;
  std::vector<std::u16string> m_cancel_when;
};

TEST_F(NavigationTest, OwnNavigationsPassTheHookWithTheirAddress) {
  const std::u16string login = SiteAddress(u"/login.html");
  ASSERT_TRUE(m_shown.Load(login));
  EXPECT_TRUE(Saw(login));
  EXPECT_EQ(m_shown.Engine().CurrentAddress(), login);

  m_seen.clear();
  ASSERT_TRUE(m_shown.Load(u"about:blank"));
  EXPECT_TRUE(Saw(u"about:blank"));
  EXPECT_EQ(m_shown.Engine().CurrentAddress(), u"about:blank");
}

TEST_F(NavigationTest, RedirectedNavigationReportsBothAddresses) {
  // The site's root answers with a redirect to the login page.
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/")));
  EXPECT_TRUE(Saw(SiteAddress(u"/")));
  EXPECT_TRUE(Saw(SiteAddress(u"/login.html")));
  EXPECT_EQ(m_shown.Engine().CurrentAddress(), SiteAddress(u"/login.html"));
}

TEST_F(NavigationTest, FrameNavigationsPassTheHookToo) {
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/frames.html")));
  EXPECT_TRUE(Saw(SiteAddress(u"/frames.html")));
  EXPECT_TRUE(Saw(SiteAddress(u"/frame-inner.html")));

  // A link followed inside the frame, with its escaped server name readable.
  m_seen.clear();
  m_shown.Eval("document.querySelector('iframe').contentDocument.getElementById('notice').click(); true");
  const std::u16string notice = SiteAddress(u"/frame-inner.html?server_name=框架服");
  EXPECT_TRUE(WaitUntil([&] { return Saw(notice); }, 10s));
}

TEST_F(NavigationTest, CancelledNavigationsLeaveThePageAsItWas) {
  struct Case {
    const char* name;
    std::string start;  // script run in the shown page, or empty for an own navigation
    std::u16string own_address;
    std::u16string marker;
  };
  const std::vector<Case> cases = {
      {"own navigation", "", SiteAddress(u"/url.php?url=pay&spid=cancel"), u"spid=cancel"},
      {"link in the main frame", "location.href = '/url.php?url=main&spid=cancel'; true", u"", u"spid=cancel"},
      {"link in a frame", "document.querySelector('iframe').contentDocument.getElementById('enter').click(); true", u"",
       u"client=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_cancel_when.clear();
    ASSERT_TRUE(m_shown.Load(SiteAddress(u"/frames.html")));
    // Mark the document: a new document would not carry the mark.
    m_shown.Eval("window.kavroMark = 'still here'; true");
    m_cancel_when.push_back(c.marker);
    m_seen.clear();
    if (c.start.empty()) {
      ASSERT_TRUE(m_shown.Engine().Navigate(c.own_address));
    } else {
      m_shown.Eval(c.start);
    }
    EXPECT_TRUE(WaitUntil(
        [&] {
          for (const auto& seen : m_seen) {
            if (seen.find(c.marker) != std::u16string::npos) return true;
          }
          return false;
        },
        10s));
    EXPECT_FALSE(m_shown.WaitForDocument(1500ms)) << "a cancelled navigation completed a document";
    EXPECT_EQ(m_shown.Engine().CurrentAddress(), SiteAddress(u"/frames.html"));
    EXPECT_EQ(m_shown.Eval("window.kavroMark"), "still here");
    EXPECT_EQ(m_shown.Eval("document.querySelector('iframe').contentWindow.location.pathname"), "/frame-inner.html");
  }
}

TEST_F(NavigationTest, HookMayNavigateElsewhereAndCancel) {
  // An owner that moves the browser on from inside the hook, as a hand-off
  // to another window does: the cancelled address never loads, the new one
  // does.
  m_shown.Engine().SetBeforeNavigateHook([this](std::u16string_view address) {
    m_seen.emplace_back(address);
    if (address.find(u"client=1") == std::u16string_view::npos) return false;
    m_shown.Engine().Navigate(u"about:blank");
    return true;
  });
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/login.html?name=hooktest")));
  const std::u16string game = SiteAddress(u"/game.html?server_name=一区&client=1");
  m_shown.Engine().Navigate(game);
  EXPECT_TRUE(m_shown.WaitForDocument());
  EXPECT_TRUE(Saw(game));
  EXPECT_EQ(m_shown.Engine().CurrentAddress(), u"about:blank");
}

TEST_F(NavigationTest, EmptyAddressStartsNothing) {
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/login.html")));
  m_seen.clear();
  EXPECT_FALSE(m_shown.Engine().Navigate(u""));
  EXPECT_FALSE(m_shown.WaitForDocument(1s));
  EXPECT_TRUE(m_seen.empty());
  EXPECT_EQ(m_shown.Engine().CurrentAddress(), SiteAddress(u"/login.html"));
}

TEST_F(NavigationTest, DocumentCompleteComesAfterTheDocumentHasLoaded) {
  // The page arrives late; completion must wait for it and the page's
  // script must be ready when it comes.
  std::string state_at_complete;
  m_shown.OnDocument([&] { state_at_complete = m_shown.Eval("document.readyState + ' ' + document.title"); });
  ASSERT_TRUE(m_shown.Load(SiteAddress(u"/slow.html?ms=800")));
  EXPECT_EQ(state_at_complete.rfind("complete 慢速页面", 0), 0u) << state_at_complete;
  EXPECT_EQ(m_shown.Engine().CurrentAddress(), SiteAddress(u"/slow.html?ms=800"));
}

}  // namespace
}  // namespace kavro::web::test
