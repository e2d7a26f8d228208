// The game window's commands without a display: the settings menu (where it
// opens, its check mark, its three items), the system commands that arrive
// as commands, reload through the stored address or the game address, the
// portal buttons and the cache question.
#include <filesystem>
#include <fstream>

#include "desktop/default_browser.h"
#include "desktop/module_paths.h"
#include "desktop/start_at_boot.h"
#include "game_fixture.h"
#include "platform/afx/win_app.h"
#include "platform/core/cursor.h"
#include "platform/core/module_path.h"
#include "platform/core/utf.h"
#include "platform/shell/scratch.h"
#include "platform/shell/shell_folders.h"
#include "platform/shell/url_cache.h"

namespace kavro::game::testing {
namespace {

using kavro::testing::ScopedEnv;
using kavro::testing::ScratchDir;
using platform::PumpMessages;
namespace fs = std::filesystem;

// Both stub addresses are compared only as strings: the page is a normal entry that the cache test
// expects to be removed, and the cookie is a cookie entry it expects to stay.
constexpr char16_t kStubPageUrl[] = u"http://127.0.0.1:1/game.html";
constexpr char16_t kStubCookieUrl[] = u"Cookie:player@127.0.0.1/";

// A URL cache of the engine's kind holding one page and one cookie.
class StubUrlCache : public platform::UrlCacheBackend {
 public:
  // Public so a test can read which entries are left after clearing; every stub starts with
  // exactly the page and the cookie.
  std::vector<platform::UrlCacheEntry> entries{{kStubPageUrl, u"", NORMAL_CACHE_ENTRY, 1},
                                               {kStubCookieUrl, u"", COOKIE_CACHE_ENTRY, 1}};
  std::vector<platform::UrlCacheEntry> Entries() override { return entries; }
  // Removes every entry whose source URL matches and reports true only if at least one went, so
  // deleting the same URL twice returns false the second time.
  bool Delete(std::u16string_view url) override {
    return std::erase_if(entries, [&](const auto& e) { return e.source_url == url; }) > 0;
  }
};

// A set, so comparisons ignore the order of entries and any duplicates.
std::set<std::u16string> Urls(const StubUrlCache& cache) {
  std::set<std::u16string> urls;
  for (const auto& e : cache.entries) urls.insert(e.source_url);
  return urls;
}

// The Settings button's anchor on the screen: its top-right corner, taken as
// client coordinates.
POINT MenuAnchor(const CGameDlg& game) {
  // The button's right and top, which are window coordinates, are converted as if they were client
  // coordinates, then moved up 27 pixels; with the button's top at 3 and the client area 23 below
  // the window's top, the anchor lands at the window's top minus 1.
  POINT p{game.m_pBtnSettings->rect.right, game.m_pBtnSettings->rect.top};
  ::ClientToScreen(game.m_hWnd, &p);
  return POINT{p.x, p.y - 27};
}

// Yields all bits set when no item carries `id`.
UINT ItemFlags(const platform::MenuRequest& menu, UINT id) {
  for (const auto& item : menu.items)
    if (item.id == id) return item.flags;
  return ~0u;
}

class GameMenuTest : public GameWindowTest {
 protected:
  // The module path override is set before ModulePaths::Reset so the reset picks up the scratch
  // folder; start at boot is cleared so each test begins with it off, and the window opens with a
  // 100 x 100 owner.
  void SetUp() override {
    GameWindowTest::SetUp();
    platform::SetModulePathOverride(platform::FromUtf8((dir / "games/kavro").string()));
    ModulePaths::Reset();
    startAtBootEnabled = 0;
    Open(Owner::Make({0, 0, 100, 100}, false));
  }
  // Undoes SetUp in the same order, clearing the override with an empty path and resetting again,
  // so later tests do not keep this test's paths or start-at-boot state.
  void TearDown() override {
    GameWindowTest::TearDown();
    platform::SetModulePathOverride(u"");
    ModulePaths::Reset();
    startAtBootEnabled = 0;
  }

  // Presses the Settings button and chooses `choice` (0: dismiss); the menu
  // as it was shown.
  platform::MenuRequest ChooseFromMenu(UINT choice) {
    // The responder answers every menu with `choice`; messages are pumped so the posted work runs,
    // and TakeShownMenus drains the record, so exactly one showing is expected. When nothing was
    // shown, a default request is returned so the caller's checks fail instead of indexing an
    // empty vector.
    platform::SetMenuResponder([choice](const platform::MenuRequest&) { return choice; });
    m_game->OnCaptionButton(kCaptionSettings);
    PumpMessages();
    auto shown = platform::TakeShownMenus();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? platform::MenuRequest{} : shown[0];
  }

  // Declared before the ScopedEnv members because their initialisers use it, and members are
  // initialised in declaration order.
  ScratchDir dir;
  ScopedEnv configDirs{"XDG_CONFIG_DIRS", (dir / "xdg").string()};
  ScopedEnv configHome{"XDG_CONFIG_HOME", (dir / "config").string()};
};

// The cases share one window and run in order, so "restored" starts from maximised and "full
// screen" from restored; the anchor is recomputed for each state while the menu is shown.
TEST_F(GameMenuTest, OpensAtItsAnchorWithTheCheckMarkOfTheMoment) {
  struct Case {
    const char* name;
    std::function<void()> place;
    LONG enabled;
  } cases[] = {
      {"maximised, start at boot off", [&] {}, 0},
      {"maximised, start at boot on", [&] {}, 1},
      {"restored", [&] { m_game->ShowWindow(SW_RESTORE); }, 1},
      {"full screen", [&] { m_game->ToggleFullScreen(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.place();
    startAtBootEnabled = c.enabled;
    const platform::MenuRequest menu = ChooseFromMenu(0);
    EXPECT_EQ(menu.owner, Game());
    EXPECT_EQ(menu.flags, 0u);
    EXPECT_EQ(menu.at.x, MenuAnchor(*m_game).x);
    EXPECT_EQ(menu.at.y, MenuAnchor(*m_game).y);
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].text, u"全屏 F8");
    EXPECT_EQ(menu.items[1].text, u"开机启动");
    EXPECT_EQ(menu.items[2].text, u"清理缓存");
    EXPECT_EQ((ItemFlags(menu, ID_GAME_START_AT_BOOT) & MF_CHECKED) != 0, c.enabled != 0);
    // The menu handle is checked after ChooseFromMenu returns, when the menu has been closed.
    EXPECT_FALSE(::IsMenu(menu.menu)) << "destroyed once closed";
  }
  // Restored at the window's first place, the anchor is right of the button
  // and below it by the client area's offset (6, 23).
  m_game->ToggleFullScreen();
  m_game->ShowWindow(SW_RESTORE);
  const RECT w = WindowRect(Game());
  const platform::MenuRequest menu = ChooseFromMenu(0);
  EXPECT_EQ(menu.at.x, w.left + 6 + m_game->m_pBtnSettings->rect.right);
  // Per MenuAnchor: the window's top, plus the client offset 23, plus the button's top 3, minus
  // 27.
  EXPECT_EQ(menu.at.y, w.top + 23 + 3 - 27);
}

// The first choice enters full screen, where the client area covers kScreen and the tool-window
// style keeps it off the taskbar; the second returns to maximised with the app-window style.
TEST_F(GameMenuTest, FullScreenItemDoesWhatF8Does) {
  ChooseFromMenu(ID_GAME_FULLSCREEN);
  EXPECT_TRUE(m_game->m_bFullScreen);
  EXPECT_EQ(ClientScreenRect(Game()), kScreen);
  EXPECT_TRUE(GetWindowLongW(Game(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  ChooseFromMenu(ID_GAME_FULLSCREEN);
  EXPECT_FALSE(m_game->m_bFullScreen);
  EXPECT_TRUE(m_game->IsZoomed());
  EXPECT_TRUE(GetWindowLongW(Game(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

// The cases run in order on the same window: "on" writes the entry, "off" removes it, and the
// third case starts from a flag that says on with no entry present.
TEST_F(GameMenuTest, StartAtBootItemWritesAndRemovesTheAutostartEntryAndTheMarkFollows) {
  const fs::path entry = dir / "config/autostart/kavro.desktop";
  struct Case {
    const char* name;
    std::u16string message;
    LONG after;
    bool entryAfter;
  } cases[] = {
      {"on", u"设置开机启动成功！", 1, true},
      {"off", u"关闭开机启动成功！", 0, false},
      {"off again after the entry went behind the client's back", u"系统参数错误,不能完成取消开机启动设置！", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the third case matches: the flag is set without an entry, so turning it off fails and
    // the flag stays 1.
    if (c.after == 1 && !c.entryAfter) startAtBootEnabled = 1;
    const platform::MenuRequest menu = ChooseFromMenu(ID_GAME_START_AT_BOOT);
    const auto boxes = platform::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(startAtBootEnabled, c.after);
    EXPECT_EQ(fs::exists(entry), c.entryAfter);
    // The next showing carries the mark of the new state.
    EXPECT_EQ((ItemFlags(ChooseFromMenu(0), ID_GAME_START_AT_BOOT) & MF_CHECKED) != 0, c.after != 0);
  }
}

// The cases chain from the maximised start: minimise, then restore back to maximised, then
// maximise. Each case also counts that exactly one WM_SYSCOMMAND with the same command reached the
// window.
TEST_F(GameMenuTest, SystemCommandsArrivingAsCommandsActOnce) {
  struct Case {
    const char* name;
    WPARAM command;
    std::function<bool()> done;
  } cases[] = {
      {"SC_MINIMIZE", SC_MINIMIZE, [&] { return m_game->IsIconic() != FALSE; }},
      {"SC_RESTORE", SC_RESTORE, [&] { return !m_game->IsIconic() && m_game->IsZoomed(); }},
      {"SC_MAXIMIZE", SC_MAXIMIZE, [&] { return m_game->IsZoomed() != FALSE; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_game->received.clear();
    m_game->OnCommand(c.command, 0);
    PumpMessages();
    EXPECT_TRUE(c.done());
    int syscommands = 0;
    // Each matching record adds 1, as the bool converts to int.
    for (const Received& r : m_game->received) syscommands += r.message == WM_SYSCOMMAND && r.wParam == c.command;
    EXPECT_EQ(syscommands, 1);
  }
}

// The game address is set once; each case clears the browser's address so the check shows only
// where reload navigated.
TEST_F(GameMenuTest, ReloadUsesTheStoredAddressOrElseTheGameAddress) {
  m_game->OpenGamePage(u"http://127.0.0.1:1/game.html?client=1");
  struct Case {
    const char* name;
    std::u16string stored;
    std::u16string navigated;
  } cases[] = {
      {"stored address", u"http://127.0.0.1:1/game.html?reload=1", u"http://127.0.0.1:1/game.html?reload=1"},
      // No page answers without a document: the game address, nothing stored.
      {"nothing stored", u"", u"http://127.0.0.1:1/game.html?client=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_game->m_browser.m_strAddress = u"";
    // The stored address must come out unchanged (checked below), whether it was used or was
    // empty.
    LauncherSettings.cachedLoginRefUrl = c.stored.c_str();
    m_game->OnCaptionButton(kCaptionRefresh);
    EXPECT_EQ(m_game->m_browser.m_strAddress, CString(c.navigated.c_str()));
    EXPECT_EQ(LauncherSettings.cachedLoginRefUrl, CString(c.stored.c_str()));
    EXPECT_EQ(m_game->m_browser.m_pfnBeforeNavigate, nullptr);
    EXPECT_EQ(m_game->m_browser.m_pfnDocumentComplete, nullptr);
  }
}

// The CWinApp supplies the application name for the second box's caption, and XDG_CACHE_HOME is
// set before the internet cache folder is asked for, so that folder, created by the TRUE argument,
// lies in the scratch folder.
TEST_F(GameMenuTest, ClearingTheCacheAsksFirstAndShowsTheBusyPointerWhileItWorks) {
  CWinApp app(u"kavro");
  ScopedEnv cacheHome("XDG_CACHE_HOME", (dir / "cache-home").string());
  WCHAR folder[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, folder, CSIDL_INTERNET_CACHE, TRUE));
  const fs::path cached = fs::path(platform::ToUtf8(folder)) / "page.bin";
  const auto cache = std::make_shared<StubUrlCache>();
  platform::SetUrlCacheBackend(cache);
  std::vector<platform::CursorShape> shapes;
  // Records each cursor shape as it is set, so the busy pointer and its return to the arrow can be
  // compared in order.
  platform::SetCursorPresenter([&](HCURSOR cursor) { shapes.push_back(platform::ShapeOf(cursor)); });

  struct Case {
    const char* name;
    int answer;
    std::vector<std::u16string> boxes;
    bool cleared;
    std::vector<platform::CursorShape> shapes;
  } cases[] = {
      {"no", IDNO, {u"确定要清理缓存吗？可能需要一些时间等待"}, false, {}},
      {"yes",
       IDYES,
       {u"确定要清理缓存吗？可能需要一些时间等待", u"缓存清理好了！"},
       true,
       {platform::CursorShape::kWait, platform::CursorShape::kArrow}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for each case, so both "no" and "yes" start with the cached file present.
    std::ofstream(cached) << "page";
    shapes.clear();
    AnswerBoxes(c.answer);
    ChooseFromMenu(ID_GAME_CLEAR_CACHE);
    const auto boxes = platform::TakeShownMessageBoxes();
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].text, c.boxes[i]);
      EXPECT_EQ(boxes[i].owner, Game());
    }
    // Only the question box is checked for an empty caption and yes/no buttons.
    EXPECT_EQ(boxes[0].caption, u"");
    EXPECT_EQ(boxes[0].type, MB_YESNO);
    if (boxes.size() == 2) {
      EXPECT_EQ(boxes[1].caption, u"kavro") << "the application's name";
      EXPECT_EQ(boxes[1].type, MB_OK) << "no icon";
    }
    EXPECT_EQ(fs::exists(cached), !c.cleared);
    const std::set<std::u16string> left =
        c.cleared ? std::set<std::u16string>{kStubCookieUrl} : std::set<std::u16string>{kStubPageUrl, kStubCookieUrl};
    EXPECT_EQ(Urls(*cache), left) << "the cookie stays";
    EXPECT_EQ(shapes, c.shapes);
  }
  // After both cases the pointer is back to the arrow; the hooks are then cleared so no later test
  // reaches this stub.
  EXPECT_EQ(platform::ShapeOf(::GetCursor()), platform::CursorShape::kArrow);
  platform::SetCursorPresenter(nullptr);
  platform::SetUrlCacheBackend(nullptr);
}

// The last case expects the browser to be started even for an empty address, with one empty
// argument recorded as "[]".
TEST(GamePortalButtons, EachOpensItsCurrentAddressEvenAnEmptyOne) {
  struct Case {
    int button;
    std::string address;
  } cases[] = {
      {kCaptionService, "http://portal.example/url.php?url=kf&spid=7"},
      {kCaptionForum, "http://portal.example/url.php?url=bbs&spid=7"},
      {kCaptionHome, "http://portal.example/url.php?url=main&spid=7"},
      {kCaptionPay, "http://portal.example/url.php?url=pay&spid=7 with space"},
      {kCaptionPay, ""},
  };
  for (const auto& c : cases) {
    // A fresh process for each: the default browser's command is read once
    // per process, and the desktop's associations once per environment.
    const std::string result = kavro::testing::RunInChild([&] {
      ScratchDir dir;
      kavro::testing::IsolateDesktop(dir);
      const auto record = dir / "argv";
      const auto browser = kavro::testing::WriteRecordingProgram(dir, "bin/browser", record);
      kavro::testing::RegisterHttpHandler(dir, "recording", "\"" + browser.string() + "\" %u");
      platform::ResetWindowManager();
      PortalLinks& portal = LauncherSettings.portal;
      // All links are reset, so only the field chosen below holds an address.
      portal = PortalLinks{};
      CString* field = c.button == kCaptionService ? &portal.serviceUrl
                       : c.button == kCaptionForum ? &portal.forumUrl
                       : c.button == kCaptionHome  ? &portal.homeUrl
                                                   : &portal.payUrl;
      *field = platform::FromUtf8(c.address).c_str();
      CGameDlg game;
      // Failures come back as result strings, because the check runs in the parent.
      if (!game.Create(kGameTemplateId, nullptr)) return std::string("no window");
      game.OnCaptionButton(c.button);
      const auto lines = kavro::testing::AwaitRecord(record);
      if (!lines) return std::string("<nothing opened>");
      std::string out;
      // Each recorded line is bracketed so an empty argument, or an address split at its space,
      // shows up in the comparison.
      for (const auto& line : *lines) out += "[" + line + "]";
      return out;
    });
    EXPECT_EQ(result, "[" + c.address + "]") << c.button;
  }
}

}  // namespace
}  // namespace kavro::game::testing
