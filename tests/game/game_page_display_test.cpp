// The game window with the real engine on the demo site's game page: the
// page fills the client area at every size, reload asks the page once and
// then uses the stored address, what the page's answer may be, and the keys
// that reach the page. Needs a display (Xvfb).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/launcher_settings.h"
#include "browser/browser_display_fixture.h"
#include "game/game_dlg.h"
#include "platform/afx/control_container.h"
#include "platform/core/message_box.h"
#include "platform/core/utf.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter.h"
#include "platform/web/web_fixture.h"

namespace kavro::game::testing {
namespace {

using namespace std::chrono_literals;
using browser::test::Eval;
using browser::test::RunFor;
using browser::test::RunUntil;
using browser::test::Site;
using browser::test::TypeKey;
using browser::test::WidgetAllocation;

// Counts its switches to and from full screen.
class CountingGameDlg : public CGameDlg {
 public:
  void ToggleFullScreen() override {
    ++m_nToggles;
    CGameDlg::ToggleFullScreen();
  }
  int m_nToggles = 0;
};

class GamePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool presenter = [] {
      web::test::PrepareEnvironment();
      return gtk::Initialize(nullptr, nullptr);
    }();
    ASSERT_TRUE(presenter) << "needs a display: run under xvfb-run";
    AfxEnableControlContainer();
    LauncherSettings = LauncherSettingsRecord{};
    m_game = std::make_unique<CountingGameDlg>();
    ASSERT_TRUE(m_game->Create(kGameTemplateId, nullptr));
    ASSERT_TRUE(m_game->m_browser.HasBrowser());
    m_game->ShowWindow(SW_SHOWMAXIMIZED);
  }
  void TearDown() override {
    platform::SetMessageBoxResponder(nullptr);
    m_game.reset();
    LauncherSettings = LauncherSettingsRecord{};
  }

  // The page shown, once its document is complete and its script runs.
  std::string Location() { return Eval(m_game->m_browser, "location.href"); }
  bool WaitForPage(const std::string& address) {
    return RunUntil([&] {
      return Eval(m_game->m_browser, "document.readyState + ' ' + location.href") == "complete " + address &&
             Eval(m_game->m_browser, "typeof window.keysSeen") == "object";
    });
  }
  bool Open(const std::u16string& path) {
    m_game->OpenGamePage(Site(path).c_str());
    return WaitForPage(platform::ToUtf8(Site(path)));
  }
  // Marks the shown document, so that a reload of the same address shows.
  void MarkDocument() { Eval(m_game->m_browser, "window.marked = true"); }
  bool DocumentReplaced() {
    return RunUntil(
        [&] { return Eval(m_game->m_browser, "String(window.marked) + document.readyState") == "undefinedcomplete"; });
  }
  int RefCalls() { return std::stoi(Eval(m_game->m_browser, "sessionStorage.getItem('loginRefUrlCalls') || '0'")); }

  // The page sees the window's client area as its own size, and the view
  // covers it, after each change.
  void ExpectPageFillsClientArea() {
    RECT client{};
    ::GetClientRect(m_game->m_hWnd, &client);
    const std::string size = std::to_string(client.right) + "x" + std::to_string(client.bottom);
    EXPECT_TRUE(RunUntil([&] { return Eval(m_game->m_browser, "innerWidth + 'x' + innerHeight") == size; }))
        << "the page sees " << Eval(m_game->m_browser, "innerWidth + 'x' + innerHeight") << ", the client area is "
        << size;
    const RECT widget = WidgetAllocation(m_game->m_browser);
    EXPECT_EQ(widget.right - widget.left, client.right);
    EXPECT_EQ(widget.bottom - widget.top, client.bottom);
  }

  std::unique_ptr<CountingGameDlg> m_game;
};

TEST_F(GamePageTest, ReloadAsksThePageOnceAndThenUsesTheStoredAddress) {
  ASSERT_TRUE(Open(u"/game.html?server_name=a&client=1"));
  Eval(m_game->m_browser, "sessionStorage.clear()");
  const std::string reload = platform::ToUtf8(Site(u"/game.html?server_name=a&client=1&reload=1"));
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    // The second press loads the address shown already: only a new
    // document tells that it did.
    MarkDocument();
    m_game->OnCaptionButton(kCaptionRefresh);
    EXPECT_EQ(platform::ToUtf8(LauncherSettings.cachedLoginRefUrl.GetString()), reload);
    ASSERT_TRUE(DocumentReplaced());
    ASSERT_TRUE(WaitForPage(reload));
    EXPECT_EQ(RefCalls(), 1) << "asked at the first press only";
  }
  // A new hand-off empties the stored address: the next press asks again.
  LauncherSettings.cachedLoginRefUrl = u"";
  ASSERT_TRUE(Open(u"/game.html?server_name=b&client=1"));
  m_game->OnCaptionButton(kCaptionRefresh);
  ASSERT_TRUE(WaitForPage(platform::ToUtf8(Site(u"/game.html?server_name=b&client=1&reload=1"))));
  EXPECT_EQ(RefCalls(), 2);
}

TEST_F(GamePageTest, PagesWithoutAStringAnswerReloadTheGameAddressAndStoreNothing) {
  struct Case {
    const char* name;
    std::u16string path;
    bool reloads;  // the game address is loaded again
  } cases[] = {
      {"no loginRefUrl member", u"/game.html?ref=missing&client=1", true},
      {"a number", u"/game.html?ref=number&client=1", true},
      // An empty string is a string: stored and handed to the navigation,
      // which has nothing to load; the page stays.
      {"an empty string", u"/game.html?ref=empty&client=1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherSettings.cachedLoginRefUrl = u"";
    ASSERT_TRUE(Open(c.path));
    Eval(m_game->m_browser, "sessionStorage.clear()");
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE(press);
      MarkDocument();
      m_game->OnCaptionButton(kCaptionRefresh);
      if (c.reloads) {
        EXPECT_TRUE(DocumentReplaced());
      } else {
        RunFor(500ms);
        EXPECT_EQ(Eval(m_game->m_browser, "String(window.marked)"), "true") << "the page stays";
      }
      EXPECT_EQ(Location(), platform::ToUtf8(Site(c.path)));
      EXPECT_TRUE(LauncherSettings.cachedLoginRefUrl.IsEmpty());
      // Nothing usable was stored: every press asks the page again.
      if (c.path.find(u"missing") == std::u16string::npos) {
        EXPECT_EQ(RefCalls(), press);
      }
    }
  }
}

TEST_F(GamePageTest, ThePageFillsTheClientAreaMaximisedRestoredAndInFullScreen) {
  ASSERT_TRUE(Open(u"/game.html?server_name=a&client=1"));
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"maximised", [] {}},
      {"full screen", [&] { m_game->ToggleFullScreen(); }},
      {"back from full screen", [&] { m_game->ToggleFullScreen(); }},
      {"restored", [&] { m_game->ShowWindow(SW_RESTORE); }},
      {"maximised again", [&] { m_game->ShowWindow(SW_SHOWMAXIMIZED); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    ExpectPageFillsClientArea();
  }
}

// Moved and shrunk in one step, as a program (not a drag) does: the display
// answers the move before the resize, and that answer is no resize.
TEST_F(GamePageTest, ThePageFollowsTheWindowWhenItShrinks) {
  ASSERT_TRUE(Open(u"/game.html?server_name=a&client=1"));
  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"restored", [&] { m_game->ShowWindow(SW_RESTORE); }},
      {"small", [&] { m_game->MoveWindow(30, 40, 320, 200); }},
      {"wide", [&] { m_game->MoveWindow(0, 100, 1800, 400); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A player's pause: the display has settled after the last change, and
    // answers this one in its own time.
    RunFor(400ms);
    const RECT asked = [&] {
      c.change();
      RECT r{};
      ::GetWindowRect(m_game->m_hWnd, &r);
      return r;
    }();
    ExpectPageFillsClientArea();
    RECT now{};
    ::GetWindowRect(m_game->m_hWnd, &now);
    EXPECT_TRUE(now == asked) << "the window kept the size it was given";
  }
}

TEST_F(GamePageTest, EnterEscAndF8ReachThePageAndF5NeverDoes) {
  ASSERT_TRUE(Open(u"/game.html?server_name=a&client=1"));
  platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDNO; });
  // The page has the keyboard focus, as after a click into the game.
  RECT client{};
  ::GetClientRect(m_game->m_hWnd, &client);
  POINT middle{client.right / 2, client.bottom / 2};
  ::ClientToScreen(m_game->m_hWnd, &middle);
  m_game->m_browser.SetFocus();
  RunFor(300ms);
  MarkDocument();
  for (const char* key : {"Return", "Escape", "F5", "F8"}) {
    TypeKey(key);
    RunFor(300ms);
  }
  EXPECT_TRUE(RunUntil([&] { return Eval(m_game->m_browser, "keysSeen.join(',')") == "Enter,Escape,F8"; }))
      << Eval(m_game->m_browser, "keysSeen.join(',')");
  EXPECT_EQ(Eval(m_game->m_browser, "String(window.marked)"), "true") << "F5 did not reload the page";
  EXPECT_EQ(m_game->m_nToggles, 1) << "F8 switched full screen once on its way";
  EXPECT_TRUE(m_game->m_bFullScreen);
  EXPECT_TRUE(m_game->IsWindowVisible()) << "Esc did not close the window";
  EXPECT_TRUE(platform::TakeShownMessageBoxes().empty());
  TypeKey("F8");
  EXPECT_TRUE(RunUntil([&] { return !m_game->m_bFullScreen && m_game->IsZoomed(); }));
}

}  // namespace
}  // namespace kavro::game::testing
